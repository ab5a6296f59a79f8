#pragma once
/// The save store: a flat table from text keys to values that survives restarts. It is a
/// data-asset singleton (listed in the loader's table) with two variants: `JsonBinarySaveSystem`
/// (a table in memory written to "SaveGame.json" in the persistent data folder) and
/// `PreferenceSaveSystem` (the platform preference store). Game code uses the static facade:
///
///   Save::SetInt("totalPurchases", Save::GetInt("totalPurchases") + 1);
///
/// Every facade call forwards to `Save::Instance()`; without a store (an error is then logged by
/// the lookup) reads give their default and writes do nothing. The table keeps no types: read a
/// key back with the type it was written with.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/registration.h"
#include "foundation/singleton_so.h"

namespace Tarnwick::SaveSystem {

class Save : public Tarnwick::Utils::SingletonSO<Save> {
public:
    // Static facade.
    static int GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetInt(std::string_view key, int value);
    /// `SetInt` with a key made ahead: a store that keeps its keys takes this one over, so a new
    /// entry costs no allocation (analytics flags first set in a steady frame).
    static void SetIntTakingKey(std::string&& key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    /// The integer stored under `key`; nothing when the key is missing or its value is no integer
    /// (damaged or hand-edited text), so a caller can tell a stored 0 from a bad value.
    static std::optional<int> TryGetInt(std::string_view key);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Persists the store now.
    static void Checkpoint();

    // The variant's operations.
    virtual int GetIntLocal(std::string_view key) = 0;
    virtual float GetFloatLocal(std::string_view key) = 0;
    virtual std::string GetStringLocal(std::string_view key) = 0;
    virtual int GetIntLocal(std::string_view key, int defaultValue) = 0;
    virtual float GetFloatLocal(std::string_view key, float defaultValue) = 0;
    virtual std::string GetStringLocal(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetIntLocal(std::string_view key, int value) = 0;
    virtual void SetIntTakingKeyLocal(std::string&& key, int value) { SetIntLocal(key, value); }
    virtual void SetFloatLocal(std::string_view key, float value) = 0;
    virtual void SetStringLocal(std::string_view key, std::string_view value) = 0;
    virtual std::optional<int> TryGetIntLocal(std::string_view key) = 0;
    virtual bool HasKeyLocal(std::string_view key) = 0;
    virtual void DeleteKeyLocal(std::string_view key) = 0;
    virtual void DeleteAllLocal() = 0;
    virtual void CheckpointLocal() = 0;
    void SceneAwake() override {}
    void SceneDestroy() override {}
    void SceneUpdate() override {}
};

}  // namespace Tarnwick::SaveSystem
