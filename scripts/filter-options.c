/* Prints every filter of the installed libraries with its pads and the options of its tables, for
 * scripts/make-filter-list. A line "filter NAME INPUTS OUTPUTS" gives the media of the fixed pads ("N" where a filter
 * makes its pads from its options, "|" where it has none); each line "option NAME TYPE" after it is an option of the
 * filter's class or of a class it hands options on to, once per name, constants left out. */
#include <libavfilter/avfilter.h>
#include <libavutil/opt.h>
#include <stdio.h>
#include <string.h>

static const char* typeName(enum AVOptionType type) {
    switch (type) {
        case AV_OPT_TYPE_FLAGS: return "flags";
        case AV_OPT_TYPE_INT: return "int";
        case AV_OPT_TYPE_INT64: return "int64";
        case AV_OPT_TYPE_UINT64: return "uint64";
        case AV_OPT_TYPE_DOUBLE: return "double";
        case AV_OPT_TYPE_FLOAT: return "float";
        case AV_OPT_TYPE_BOOL: return "boolean";
        case AV_OPT_TYPE_STRING: return "string";
        case AV_OPT_TYPE_BINARY: return "binary";
        case AV_OPT_TYPE_DICT: return "dictionary";
        case AV_OPT_TYPE_RATIONAL: return "rational";
        case AV_OPT_TYPE_IMAGE_SIZE: return "image_size";
        case AV_OPT_TYPE_PIXEL_FMT: return "pix_fmt";
        case AV_OPT_TYPE_SAMPLE_FMT: return "sample_fmt";
        case AV_OPT_TYPE_VIDEO_RATE: return "video_rate";
        case AV_OPT_TYPE_DURATION: return "duration";
        case AV_OPT_TYPE_COLOR: return "color";
        case AV_OPT_TYPE_CHANNEL_LAYOUT: return "channel_layout";
        case AV_OPT_TYPE_CHLAYOUT: return "channel_layout";
        case AV_OPT_TYPE_CONST: return "const";
    }
    return "unknown";
}

static void printPads(const AVFilterPad* pads, unsigned count, int dynamic) {
    if (dynamic) {
        printf(" N");
        return;
    }
    if (count == 0) {
        printf(" |");
        return;
    }
    printf(" ");
    for (unsigned i = 0; i < count; i++) {
        const enum AVMediaType type = avfilter_pad_get_type(pads, (int)i);
        putchar(type == AVMEDIA_TYPE_VIDEO ? 'V' : type == AVMEDIA_TYPE_AUDIO ? 'A' : '?');
    }
}

/* Depth first, as FFmpeg looks for an option; a name seen before is the option FFmpeg finds first. */
static void printOptions(const AVClass* class, const char** seen, int* seenCount, int seenSize) {
    for (const AVOption* option = NULL; (option = av_opt_next(&class, option));) {
        if (option->type == AV_OPT_TYPE_CONST) continue;
        int known = 0;
        for (int i = 0; i < *seenCount && !known; i++) known = !strcmp(seen[i], option->name);
        if (known || *seenCount == seenSize) continue;
        seen[(*seenCount)++] = option->name;
        printf("option %s %s\n", option->name, typeName(option->type));
    }
    void* iterator = NULL;
    for (const AVClass* child; (child = av_opt_child_class_iterate(class, &iterator));) {
        printOptions(child, seen, seenCount, seenSize);
    }
}

int main(void) {
    enum { kMostOptions = 4096 };
    static const char* seen[kMostOptions];
    void* iterator = NULL;
    for (const AVFilter* filter; (filter = av_filter_iterate(&iterator));) {
        printf("filter %s", filter->name);
        printPads(filter->inputs, avfilter_filter_pad_count(filter, 0), filter->flags & AVFILTER_FLAG_DYNAMIC_INPUTS);
        printPads(filter->outputs, avfilter_filter_pad_count(filter, 1), filter->flags & AVFILTER_FLAG_DYNAMIC_OUTPUTS);
        printf("\n");
        int seenCount = 0;
        if (filter->priv_class) printOptions(filter->priv_class, seen, &seenCount, kMostOptions);
    }
    return 0;
}
