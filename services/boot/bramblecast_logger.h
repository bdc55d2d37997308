#pragma once
// The services' log lines, in two shapes: "Bramblecast -> {0}" and "Bramblecast - {0} -> {1}".
//
// Only the unlabelled error operations write at the error level; the labelled ones write at the
// informational level. The informational operations exist only in builds with VX_BC_LOGS and are
// reached through BC_LOG / BC_LOG_FORMAT, so that without the switch a call is compiled out,
// arguments and all. Formats fill "{0}", "{1}"... from the argument list in order ("{{" and "}}"
// are literal braces); the logger never fails: a bad placeholder is written as it stands.
#include <string>
#include <string_view>
#include <vector>

class BramblecastLogger {
public:
    using Args = std::vector<std::string>;

#ifdef VX_BC_LOGS
    static void Log(std::string_view message);
    static void LogFormat(std::string_view format, const Args& args);
    static void Log(std::string_view label, std::string_view message);
    static void LogFormat(std::string_view label, std::string_view format, const Args& args);
#endif

    static void LogError(std::string_view message);
    static void LogErrorFormat(std::string_view format, const Args& args);
    static void LogError(std::string_view label, std::string_view message);
    static void LogErrorFormat(std::string_view label, std::string_view format, const Args& args);

    // Composite formatting: "{N}" is the N-th argument.
    static std::string Fill(std::string_view format, const Args& args);
    static std::string Line(std::string_view message);
    static std::string Line(std::string_view label, std::string_view message);
};

#ifdef VX_BC_LOGS
#define BC_LOG(...) BramblecastLogger::Log(__VA_ARGS__)
#define BC_LOG_FORMAT(...) BramblecastLogger::LogFormat(__VA_ARGS__)
#else
#define BC_LOG(...) ((void)0)
#define BC_LOG_FORMAT(...) ((void)0)
#endif
