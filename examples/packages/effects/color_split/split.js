// The colours jump apart on every beat and swing back together.
class Split {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const filter = context.getFilter();
        const apart = new Tervyn.Vec2(filter.getConfiguration("distance"), 0);
        const together = new Tervyn.Vec2(0, 0);
        this.beats = filter.getConfiguration("beats");
        // The tween writes `shift` onto the filter, which makes it a uniform.
        this.swing = Tervyn.createTween(filter, { shift: apart }, { shift: together }, 1, Tervyn.Tween.Easing.Back.InOut);
    }

    onSeek(time) {
        this.swing.seek(((time / this.duration) * this.beats) % 1);
    }

    onClear() {}
}

export const exports = { split: Split };
