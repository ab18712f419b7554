// An entrance: the letters fall into place one after the other.
const { Easing } = Tervyn.Tween;
const HEIGHT = 0.15; // of the screen
const SHARE = 0.5; // of the whole animation that one letter takes

class Drop {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const text = context.getFilter("text");
        this.letters = Array.from({ length: text.getCharsSize() }, (_, index) => text.getChar(index));
    }

    onSeek(time) {
        this.letters.forEach((letter, index) => {
            const start = ((1 - SHARE) * index) / Math.max(this.letters.length - 1, 1);
            const progress = Math.min(Math.max((time / this.duration - start) / SHARE, 0), 1);
            letter.position.y = -HEIGHT * (1 - Easing.Bounce.Out(progress, 0, 1, 1));
            letter.alpha = progress * 4;
        });
    }

    onClear() {}
}

export const exports = { drop: Drop };
