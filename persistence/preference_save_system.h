#pragma once
/// The save store that forwards every call to the platform preference store. Persisting to disk
/// is the preference store's business: a checkpoint, the end of every frame and the loader's
/// destruction flush it (progress and coins are in one file, written once per frame).
#include <string>
#include <string_view>

#include "persistence/save.h"

namespace Tarnwick::SaveSystem {

class PreferenceSaveSystem : public Save {
public:
    int GetIntLocal(std::string_view key) override;
    float GetFloatLocal(std::string_view key) override;
    std::string GetStringLocal(std::string_view key) override;
    int GetIntLocal(std::string_view key, int defaultValue) override;
    float GetFloatLocal(std::string_view key, float defaultValue) override;
    std::string GetStringLocal(std::string_view key, std::string_view defaultValue) override;
    void SetIntLocal(std::string_view key, int value) override;
    void SetFloatLocal(std::string_view key, float value) override;
    void SetStringLocal(std::string_view key, std::string_view value) override;
    std::optional<int> TryGetIntLocal(std::string_view key) override;
    bool HasKeyLocal(std::string_view key) override;
    void DeleteKeyLocal(std::string_view key) override;
    /// Deletes every entry of the preference store, also those other subsystems wrote directly.
    void DeleteAllLocal() override;
    void CheckpointLocal() override;
    void SceneAwake() override;
    void SceneDestroy() override;
    void SceneLateUpdate() override;
};

}  // namespace Tarnwick::SaveSystem
