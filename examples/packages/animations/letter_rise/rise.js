// An entrance: the letters fade in and rise gently into place, one after the other.
const DEPTH = 0.03; // of the screen
const SHARE = 0.45; // of the whole animation that one letter takes

class Rise {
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
            letter.position.y = DEPTH * (1 - progress) ** 3;
            letter.alpha = 1 - (1 - progress) ** 2;
        });
    }

    onClear() {}
}

export const exports = { rise: Rise };
