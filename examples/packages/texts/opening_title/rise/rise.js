// An entrance: the text rises into place as a whole and fades in.
const { Vec3, Tween, createTween } = Tervyn;

class Rise {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const text = context.getFilter("text");
        const below = { targetPosition: new Vec3(0, 0.05, 0) };
        const inPlace = { targetPosition: new Vec3(0, 0, 0) };
        this.tweens = [
            createTween(text.getComponent("Transform"), below, inPlace, 1, Tween.Easing.Cubic.Out),
            createTween(text, { alpha: 0 }, { alpha: 1 }, 1),
        ];
    }

    onSeek(time) {
        this.tweens.forEach((tween) => tween.seek(time / this.duration));
    }

    onClear() {}
}

export const exports = { rise: Rise };
