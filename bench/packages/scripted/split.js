// Runs a tween at every frame, but one that stays at the shift of ../shader, so the encoder has the same work to do.
class Split {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const steady = { shift: new Tervyn.Vec2(0.01, 0) };
        this.swing = Tervyn.createTween(context.getFilter(), steady, steady, 1, Tervyn.Tween.Easing.Back.InOut);
    }

    onSeek(time) {
        this.swing.seek(time / this.duration);
    }
}

export const exports = { split: Split };
