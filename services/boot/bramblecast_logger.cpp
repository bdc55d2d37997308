/*
 * Builds the services' log lines and hands them to the engine log. Fill puts the arguments into a
 * format, Line adds the prefix, and the logging operations chain the two and choose the level.
 * Operations that take a plain message skip Fill, so braces in it stay as they are.
 */
#include "services/boot/bramblecast_logger.h"

#include <cctype>

#include "engine/core/log.h"

// Works in one pass, with doubled braces tested before placeholders. With the single argument "a",
// "{{{0}}} {1} {x}" gives "{a} {1} {x}": the pairs become single braces, {0} becomes a, {1} is
// past the arguments and {x} has no digits.
std::string BramblecastLogger::Fill(std::string_view format, const Args& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            // The cast matters because isdigit is undefined for negative values, which bytes
            // outside ASCII can have as plain char.
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
                index = index * 10 + size_t(format[j] - '0');
                digits = true;
                ++j;
                // Stops a long run of digits before the index can overflow; an index this large is
                // rejected below anyway.
                if (index > args.size()) break;
            }
            if (digits && j < format.size() && format[j] == '}' && index < args.size()) {
                // The argument is appended without being scanned, so braces inside it are not
                // taken for placeholders.
                out += args[index];
                i = j;
                continue;
            }
        }
        // For a bad placeholder only the opening brace is written here; the characters after it go
        // through the loop as ordinary text.
        out += c;
    }
    return out;
}

std::string BramblecastLogger::Line(std::string_view message) {
    return "Bramblecast -> " + std::string(message);
}

std::string BramblecastLogger::Line(std::string_view label, std::string_view message) {
    return "Bramblecast - " + std::string(label) + " -> " + std::string(message);
}

#ifdef VX_BC_LOGS
void BramblecastLogger::Log(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Info, Line(message));
}
void BramblecastLogger::LogFormat(std::string_view format, const Args& args) {
    engine::Log::Write(engine::LogLevel::Info, Line(Fill(format, args)));
}
void BramblecastLogger::Log(std::string_view label, std::string_view message) {
    engine::Log::Write(engine::LogLevel::Info, Line(label, message));
}
void BramblecastLogger::LogFormat(std::string_view label, std::string_view format,
                                  const Args& args) {
    engine::Log::Write(engine::LogLevel::Info, Line(label, Fill(format, args)));
}
#endif

void BramblecastLogger::LogError(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Error, Line(message));
}

void BramblecastLogger::LogErrorFormat(std::string_view format, const Args& args) {
    engine::Log::Write(engine::LogLevel::Error, Line(Fill(format, args)));
}

void BramblecastLogger::LogError(std::string_view label, std::string_view message) {
    engine::Log::Write(engine::LogLevel::Info, Line(label, message));
}

void BramblecastLogger::LogErrorFormat(std::string_view label, std::string_view format,
                                       const Args& args) {
    engine::Log::Write(engine::LogLevel::Info, Line(label, Fill(format, args)));
}
