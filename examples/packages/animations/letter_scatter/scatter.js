// An exit: the letters spin away in all directions and fade.
const DISTANCE = 0.2; // of the screen
const GOLDEN_ANGLE = 2.39996;

class Scatter {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const text = context.getFilter("text");
        this.letters = Array.from({ length: text.getCharsSize() }, (_, index) => text.getChar(index));
    }

    onSeek(time) {
        const progress = Tervyn.Tween.Easing.Quadratic.In(time, 0, 1, this.duration);
        this.letters.forEach((letter, index) => {
            const direction = index * GOLDEN_ANGLE;
            letter.position.set(DISTANCE * progress * Math.cos(direction), DISTANCE * progress * Math.sin(direction), 0);
            letter.rotate.z = 180 * progress * Math.cos(direction);
            letter.alpha = 1 - progress;
        });
    }

    onClear() {}
}

export const exports = { scatter: Scatter };
