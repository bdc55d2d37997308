#pragma once
// A record's public fields by name, through its field table (its Reflect list): listed, read and
// written as JSON values. A name the table doesn't have reads as null and writes nothing.
#include <string>
#include <vector>

#include "engine/content/reflect.h"
#include "services/boot/bramblecast_logger.h"

class ReflectionUtilities {
public:
    struct Field {
        std::string name;
        engine::Json value;
    };

    static std::string Line(const Field& f) {
        const std::string value = f.value.is_string() ? f.value.get<std::string>() : f.value.dump();
        return BramblecastLogger::Fill("|-{0} : {1} \n", {f.name, value});
    }

    template <typename T>
    static std::vector<Field> GetFields(T& record) {
        engine::Json written = engine::Json::object();
        engine::Fields writer(engine::Fields::Mode::Write, &written, nullptr);
        record.Reflect(writer);
        std::vector<Field> out;
        for (auto& [name, value] : written.items()) out.push_back({name, value});
        return out;
    }

    // False when the record has no such field or the value is of the wrong kind.
    template <typename T>
    static bool SetField(T& record, const std::string& name, const engine::Json& value) {
        engine::Json one = engine::Json::object();
        one[name] = value;
        engine::Fields reader(engine::Fields::Mode::Read, &one, nullptr);
        record.Reflect(reader);
        return reader.errors().empty() && reader.UnvisitedKeys().empty();
    }

    // "\n+" type " :\n" then "|-{0} : {1} \n" per field, written as an informational line (only
    // in builds with VX_BC_LOGS).
    template <typename T>
    static std::string LogAllFields(T& record, const std::string& typeName) {
        std::string text = "\n+" + typeName + " :\n";
        for (const Field& f : GetFields(record)) text += Line(f);
        BC_LOG(text);
        return text;
    }
};
