// The picture fades in and grows from its middle, a little too far.
const { Vec3, Tween, createTween } = Tervyn;

class Pop {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const filter = context.getFilter();
        const transform = filter.getComponent("Transform");
        transform.srcAnchorPoint.set(0.5, 0.5);
        const small = { srcScale: new Vec3(0.2, 0.2, 1) };
        const whole = { srcScale: new Vec3(1, 1, 1) };
        this.tweens = [
            createTween(transform, small, whole, 1, Tween.Easing.Back.Out),
            createTween(filter, { alpha: 0 }, { alpha: 1 }, 0.25),
        ];
    }

    onSeek(time) {
        this.tweens.forEach((tween) => tween.seek(time / this.duration));
    }

    onClear() {}
}

export const exports = { pop: Pop };
