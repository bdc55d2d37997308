#pragma once
// The build-number record: the build tooling writes it, the services only read it. One made at
// run time, when none is authored, reads -1.
#include "engine/content/reflect.h"

class EditorRetrievedData {
public:
    static constexpr const char* kSettingsName = "EditorRetrievedData";

    int BuildNumber() const { return _buildNumber; }
    void SetBuildNumber(int value) { _buildNumber = value; }
    void Reflect(engine::Fields& f) { f.Field("_buildNumber", _buildNumber); }

private:
    int _buildNumber = -1;
};
