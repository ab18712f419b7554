// The engine cannot be interrupted inside a built-in function, and the work of these ones grows with the square of a
// text's length: a search through a few megabytes would hold a render thread for hours.

const MAX_TEXT_LENGTH = 81920;

// Taken before any script can replace it.
const { apply } = Reflect;

function shortText(value) {
    const text = `${value}`;
    if (text.length > MAX_TEXT_LENGTH) {
        throw new RangeError("the text is too long");
    }
    return text;
}

function limit(name, convertFirstArgument = (value) => value) {
    const builtIn = String.prototype[name];
    String.prototype[name] = function (...args) {
        if (args.length > 0) {
            args[0] = convertFirstArgument(args[0]);
        }
        return apply(builtIn, shortText(this), args);
    };
}

for (const name of ["includes", "indexOf", "lastIndexOf", "match", "normalize", "replace", "replaceAll", "search",
    "split"]) {
    limit(name);
}
limit("localeCompare", shortText);

// It has many more such functions, and holds memory that the heap limit cannot see.
delete globalThis.Intl;
