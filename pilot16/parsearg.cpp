#include "parsearg.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ascii.h"
#include "heap.h"
#include "os2_services.h"
#include "suite_services.h"

namespace {

const char kAllocError[] = "Error allocating memory in parsearg()\n";

bool IsSwitchChar(char c, const char *delimiters) {
    return c != '\0' && delimiters != nullptr && std::strchr(delimiters, c) != nullptr;
}

// Splits text in place at runs of spaces: the next token, or null.
char *NextToken(char **cursor) {
    char *p = *cursor;
    while (*p == ' ')
        ++p;
    if (*p == '\0') {
        *cursor = p;
        return nullptr;
    }
    char *token = p;
    while (*p != '\0' && *p != ' ')
        ++p;
    if (*p == ' ')
        *p++ = '\0';
    *cursor = p;
    return token;
}

// The environment copies live as long as the program: valued switches
// taken from them point into them. Each copy is kept on this list, so it
// stays reachable (and leak checkers see it as held, not lost).
struct EnvCopy {
    EnvCopy *next;
    char text[1];
};
EnvCopy *gEnvCopies = nullptr;

char *KeepEnvCopy(std::string_view value) {
    auto *copy = static_cast<EnvCopy *>(SysAlloc(offsetof(EnvCopy, text) + value.size() + 1));
    if (copy == nullptr)
        return nullptr;
    PutTerminated(copy->text, value);
    copy->next = gEnvCopies;
    gEnvCopies = copy;
    return copy->text;
}

void ReleaseItems(Cmdline_Item *item) {
    while (item != nullptr) {
        Cmdline_Item *next = item->next;
        SysFree(item);
        item = next;
    }
}
// The template's items, released whole on every path.
using Items = Owner<Cmdline_Item, ReleaseItems>;

TokenKind KindOf(const char *token, const char *delimiters) {
    if (token[1] == '\0')
        return TokenKind::FlagSwitch;
    return IsSwitchChar(token[0], delimiters) ? TokenKind::ValuedSwitch : TokenKind::Positional;
}

// One item a template token, in template order, each bound to the next
// destination (read as the type its kind was passed as) and set to its
// empty value, into items (empty). False when memory ran out.
bool ReadTemplate(char *templateCopy, const char *delimiters, std::va_list destinations,
                  Items &items) {
    Cmdline_Item *tail = nullptr;
    char *cursor = templateCopy;
    for (char *token = NextToken(&cursor); token != nullptr; token = NextToken(&cursor)) {
        auto *item = static_cast<Cmdline_Item *>(SysAlloc(sizeof(Cmdline_Item)));
        if (item == nullptr)
            return false;
        *item = Cmdline_Item{KindOf(token, delimiters), '\0', nullptr, nullptr, nullptr};
        switch (item->type) {
        case TokenKind::FlagSwitch:
            item->sw_char = token[0];
            item->flag = va_arg(destinations, std::int16_t *);
            *item->flag = 0;
            break;
        case TokenKind::ValuedSwitch:
            item->sw_char = token[1];
            item->text = va_arg(destinations, char **);
            *item->text = nullptr;
            break;
        case TokenKind::Positional:
            item->text = va_arg(destinations, char **);
            *item->text = nullptr;
            break;
        }
        if (tail == nullptr)
            items.reset(item);
        else
            tail->next = item;
        tail = item;
    }
    return true;
}

// The letters of one switch token, after its switch character: each flag
// is set; a valued switch takes the rest of the token and ends it; an
// unknown letter ends it too.
void BindSwitches(Cmdline_Item *head, char *letters, std::int16_t caseSense) {
    for (char *p = letters; *p != '\0'; ++p) {
        Cmdline_Item *item = get_item(head, *p, caseSense);
        if (item == nullptr)
            return;
        if (item->type == TokenKind::ValuedSwitch) {
            *item->text = p + 1;
            return;
        }
        *item->flag = 1;
    }
}

// The words of the environment value (switches only: any other word is
// passed over), then the arguments: switches are bound, the others moved
// to the front of argv in order. Returns how many arguments stay.
std::int16_t BindSwitchesAndCompact(Cmdline_Item *head, char *envValue, std::int16_t argc,
                                    char **argv, std::int16_t caseSense, const char *delimiters,
                                    OperandRule isOperand) {
    if (envValue != nullptr) {
        char *cursor = envValue;
        for (char *word = NextToken(&cursor); word != nullptr; word = NextToken(&cursor))
            if (IsSwitchChar(word[0], delimiters))
                BindSwitches(head, word + 1, caseSense);
    }
    std::int16_t kept = 0;
    for (std::int16_t i = 0; i < argc; ++i) {
        char *arg = argv[i];
        // Argument 0 is the program's own name, never a switch: on Linux it
        // is often a path, and a path begins with '/'.
        if (i > 0 && arg != nullptr && IsSwitchChar(arg[0], delimiters) &&
            (isOperand == nullptr || !isOperand(arg))) {
            BindSwitches(head, arg + 1, caseSense);
            continue;
        }
        // Never stored above its own index: the compaction in place keeps
        // the order and overwrites nothing not yet read.
        argv[kept++] = arg;
    }
    return kept;
}

// The kept arguments, in order, to the positional parameters in order.
void BindPositionals(Cmdline_Item *head, std::int16_t argc, char **argv) {
    std::int16_t next = 0;
    for (Cmdline_Item *item = head; item != nullptr && next < argc; item = item->next)
        if (item->type == TokenKind::Positional)
            *item->text = argv[next++];
}

}  // namespace

Cmdline_Item *get_item(Cmdline_Item *head, char sw_char, std::int16_t case_sense) {
    for (Cmdline_Item *item = head; item != nullptr; item = item->next) {
        if (case_sense != 0 ? item->sw_char == sw_char
                            : AsciiUpper(item->sw_char) == AsciiUpper(sw_char))
            return item;
    }
    return nullptr;
}

namespace {

void ParseArguments(OperandRule isOperand, std::int16_t *argc, char **argv, std::int16_t caseSense,
                    const char *envVar, const char *delimiters, const char *formatString,
                    std::va_list destinations) {
    if (formatString == nullptr || argv == nullptr || argc == nullptr || *argc <= 0)
        return;
    const HeapText templateCopy = HeapCopy(formatString);
    if (!templateCopy) {
        SysPrintStream(stdout, "%s", kAllocError);
        return;
    }
    char *envValue = nullptr;
    if (envVar != nullptr && *envVar != '\0') {
        if (const char *value = nullptr; DosScanEnv(envVar, &value) == NO_ERROR) {
            envValue = KeepEnvCopy(value);
            if (envValue == nullptr) {
                SysPrintStream(stdout, "%s", kAllocError);
                return;
            }
        }
    }
    Items items;
    if (!ReadTemplate(templateCopy.get(), delimiters, destinations, items)) {
        SysPrintStream(stdout, "%s", kAllocError);
        return;
    }
    *argc = BindSwitchesAndCompact(items.get(), envValue, *argc, argv, caseSense, delimiters,
                                   isOperand);
    BindPositionals(items.get(), *argc, argv);
}

}  // namespace

void parsearg(std::int16_t *argc, char **argv, std::int16_t case_sense, const char *env_var,
              const char *delimiters, const char *format_string, ...) {
    std::va_list destinations;
    va_start(destinations, format_string);
    ParseArguments(nullptr, argc, argv, case_sense, env_var, delimiters, format_string,
                   destinations);
    va_end(destinations);
}

void parsearg_operands(OperandRule is_operand, std::int16_t *argc, char **argv,
                       std::int16_t case_sense, const char *env_var, const char *delimiters,
                       const char *format_string, ...) {
    std::va_list destinations;
    va_start(destinations, format_string);
    ParseArguments(is_operand, argc, argv, case_sense, env_var, delimiters, format_string,
                   destinations);
    va_end(destinations);
}
