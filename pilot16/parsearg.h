// A template-driven command-line parser. The caller describes its switches
// and positional parameters in one template and passes one destination
// per template token; the parser fills them and compacts argv so that only
// the non-switch arguments remain at its front.
//
// Template tokens, separated by spaces:
//   one character          flag switch; destination: std::int16_t *, set to 1 when met
//   switch char + letter…  valued switch; destination: char **, the text after the letter
//   anything else          positional parameter; destination: char **, the next argument
#pragma once

#include <cstdint>

enum class TokenKind : std::int16_t { FlagSwitch, ValuedSwitch, Positional };

struct Cmdline_Item {
    TokenKind type;
    char sw_char;         // the switch letter; NUL for a positional parameter
    std::int16_t *flag;   // a flag switch's destination
    char **text;          // a valued switch's or a positional parameter's destination
    Cmdline_Item *next;
};

// The first item from head whose letter is sw_char: exactly when case_sense
// is non-zero, else with ASCII letters folded to upper case.
Cmdline_Item *get_item(Cmdline_Item *head, char sw_char, std::int16_t case_sense);

// argc: in, the entries of argv; out, the non-switch arguments now at its
// front. env_var: an environment variable whose words are read ahead of
// the arguments (switches only), or null. delimiters: the switch
// characters. The destinations follow format_string, one per token.
void parsearg(std::int16_t *argc, char **argv, std::int16_t case_sense, const char *env_var,
              const char *delimiters, const char *format_string, ...);

// The caller's rule for an argument that opens with a switch character
// and is an operand all the same (a path, say): true keeps it among the
// non-switch arguments. Environment words are switches only, as ever.
using OperandRule = bool (*)(const char *arg);

// parsearg, with the caller's operand rule applied to every argument but
// argument 0 (null: none).
void parsearg_operands(OperandRule is_operand, std::int16_t *argc, char **argv,
                       std::int16_t case_sense, const char *env_var, const char *delimiters,
                       const char *format_string, ...);
