// A cycle: a wave runs through the letters.
const HEIGHT = 0.15; // of a letter
const LETTERS_PER_WAVE = 8;

class Wave {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const text = context.getFilter("text");
        this.letters = Array.from({ length: text.getCharsSize() }, (_, index) => text.getChar(index));
    }

    onSeek(time, context) {
        const tallest = Math.max(...this.letters.map((letter) => letter.getHeight()));
        const height = (HEIGHT * tallest) / context.getScreenSize().y;
        this.letters.forEach((letter, index) => {
            letter.position.y = height * Math.sin(2 * Math.PI * (time / this.duration - index / LETTERS_PER_WAVE));
        });
    }

    onClear() {}
}

export const exports = { wave: Wave };
