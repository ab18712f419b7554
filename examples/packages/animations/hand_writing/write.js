// An entrance: a pen traces the outline of each letter, which then fills. Letters whose ink another letter's glyph
// draws, as in a ligature, take none of the pen's time.
class Write {
    setDuration(seconds) {
        this.duration = seconds;
    }

    onStart(context) {
        const text = context.getFilter("text");
        const letters = Array.from({ length: text.getCharsSize() }, (_, index) => text.getChar(index));
        this.letters = letters.filter((letter) => !letter.drawsNothing());
        this.pen = context.getFilter("pen");
        const tallest = Math.max(0, ...this.letters.map((letter) => letter.getHeight()));
        this.penSize = text.getConfiguration("penSize") * tallest;
    }

    onSeek(time) {
        const written = (this.letters.length * time) / this.duration;
        this.letters.forEach((letter, index) => {
            const progress = written - index;
            letter.writingEnabled = progress >= 0 && progress < 1;
            letter.writingProgress = Math.min(Math.max(progress, 0), 1);
            letter.alpha = progress >= 1 ? 1 : 0;
        });
        // The tip is the image's bottom-left corner.
        const tip = this.letters[Math.floor(written)]?.getWritingTouchPoint();
        const size = tip ? this.penSize : 0;
        this.pen.original = new Tervyn.Rect(tip?.x ?? 0, (tip?.y ?? 0) - size, size, size);
    }

    onClear() {}
}

export const exports = { write: Write };
