#include "parsearg.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ascii.h"
#include "os2_services.h"

namespace {

const char kAllocError[] = "Error allocating memory in parsearg()\n";

bool IsSwitchChar(char c, const char *delimiters) {
    return c != '\0' && delimiters != nullptr && std::strchr(delimiters, c) != nullptr;
}

char *CopyString(const char *text) {
    std::size_t length = std::strlen(text);
    auto *copy = static_cast<char *>(SysAlloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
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
EnvCopy *env_copies = nullptr;

char *KeepEnvCopy(const char *value) {
    std::size_t length = std::strlen(value);
    auto *copy = static_cast<EnvCopy *>(SysAlloc(offsetof(EnvCopy, text) + length + 1));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy->text, value, length + 1);
    copy->next = env_copies;
    env_copies = copy;
    return copy->text;
}

void ReleaseItems(Cmdline_Item *item) {
    while (item != nullptr) {
        Cmdline_Item *next = item->next;
        SysFree(item);
        item = next;
    }
}

// Walks the letters of one switch token, after its switch character.
void parse_switches(Cmdline_Item *head, char *letters, std::int16_t case_sense) {
    for (char *p = letters; *p != '\0'; ++p) {
        Cmdline_Item *item = get_item(head, *p, case_sense);
        if (item == nullptr)
            return;  // the rest of the token is ignored
        if (item->type == 1) {
            *reinterpret_cast<char **>(item->variable) = p + 1;
            return;
        }
        *reinterpret_cast<std::int16_t *>(item->variable) = 1;
    }
}

}  // namespace

Cmdline_Item *get_item(Cmdline_Item *head, char sw_char, std::int16_t case_sense) {
    for (Cmdline_Item *item = head; item != nullptr; item = item->next) {
        if (case_sense != 0 ? item->sw_char == sw_char : AsciiUpper(item->sw_char) == AsciiUpper(sw_char))
            return item;
    }
    return nullptr;
}

void parsearg(std::int16_t *argc, char **argv, std::int16_t case_sense, const char *env_var,
              const char *delimiters, const char *format_string, ...) {
    if (format_string == nullptr || argv == nullptr || argc == nullptr || *argc <= 0)
        return;

    char *template_copy = CopyString(format_string);
    if (template_copy == nullptr) {
        std::printf("%s", kAllocError);
        return;
    }

    char *env_value = nullptr;
    if (env_var != nullptr && *env_var != '\0') {
        if (const char *value = std::getenv(env_var); value != nullptr) {
            env_value = KeepEnvCopy(value);
            if (env_value == nullptr) {
                std::printf("%s", kAllocError);
                SysFree(template_copy);
                return;
            }
        }
    }

    Cmdline_Item *item_head = nullptr;
    Cmdline_Item *item_tail = nullptr;
    std::va_list arg_marker;
    va_start(arg_marker, format_string);
    char *cursor = template_copy;
    for (char *token = NextToken(&cursor); token != nullptr; token = NextToken(&cursor)) {
        auto *item = static_cast<Cmdline_Item *>(SysAlloc(sizeof(Cmdline_Item)));
        if (item == nullptr) {
            va_end(arg_marker);
            std::printf("%s", kAllocError);
            ReleaseItems(item_head);
            SysFree(template_copy);
            return;
        }
        item->next = nullptr;
        item->position = 0;
        if (token[1] == '\0') {
            item->type = 0;
            item->sw_char = token[0];
        } else if (IsSwitchChar(token[0], delimiters)) {
            item->type = 1;
            item->sw_char = token[1];
        } else {
            item->type = 2;
            item->sw_char = '\0';
        }
        item->variable = va_arg(arg_marker, char *);
        if (item->type == 0)
            *reinterpret_cast<std::int16_t *>(item->variable) = 0;
        else
            *reinterpret_cast<char **>(item->variable) = nullptr;
        if (item_tail == nullptr)
            item_head = item;
        else
            item_tail->next = item;
        item_tail = item;
    }
    va_end(arg_marker);

    const std::int16_t parms = *argc;
    *argc = 0;
    char *env_cursor = env_value;
    char *env_word = env_value != nullptr ? NextToken(&env_cursor) : nullptr;
    int envc = env_word != nullptr ? 1 : 0;
    for (int i = 0; i < parms + envc; ++i) {
        const bool from_env = env_word != nullptr;
        char *token = from_env ? env_word : argv[i - envc];
        // Argument 0 is the program's own name, never a switch: on Linux it
        // is often a path, and a path begins with '/'.
        const bool program_name = !from_env && i - envc == 0;
        if (token != nullptr && !program_name && IsSwitchChar(token[0], delimiters)) {
            parse_switches(item_head, token + 1, case_sense);
        } else if (!from_env) {
            // Never stored above its own index: the compaction in place
            // keeps the order and overwrites nothing not yet read.
            argv[(*argc)++] = token;
        }
        if (from_env) {
            env_word = NextToken(&env_cursor);
            if (env_word != nullptr)
                ++envc;
        }
    }

    int j = 0;
    for (Cmdline_Item *item = item_head; item != nullptr;) {
        Cmdline_Item *next = item->next;
        if (item->type == 2 && j < *argc)
            *reinterpret_cast<char **>(item->variable) = argv[j++];
        SysFree(item);
        item = next;
    }
    SysFree(template_copy);
}
