/*
 * Registers the audio manager and the operations that let data play sounds and switch muting. The
 * two play operations share KindArgument, which turns their first argument into an AudioType,
 * while the two mute operations read a plain bool.
 */
#include "game/quiz/register_sound_types.hpp"

#include <stdexcept>
#include <string>

#include "engine/data/type_registry.hpp"
#include "game/quiz/audio_manager.hpp"

namespace Games::Pennantia {
namespace {
AudioType KindArgument(const engine::Arguments& arguments) {
    const engine::Argument& a = arguments.at(0);
    // Data may give the kind as a name or as a number; a text is looked up in the enum table,
    // anything else is read as an integer.
    if (std::holds_alternative<std::string>(a.value())) {
        // An unknown name yields no value and falls through to the throw, so a misspelling is
        // reported with its text.
        if (auto value = engine::enumTable<AudioType>().valueOf(a.asString()))
            return static_cast<AudioType>(*value);
        throw std::invalid_argument("'" + a.asString() + "' is not an AudioType");
    }
    return static_cast<AudioType>(a.asInt());
}
} // namespace

void RegisterSoundTypes() {
    using engine::Arguments;
    using engine::TypeRegistry;
    TypeRegistry::registerComponent<AudioManager>("AudioManager");
    TypeRegistry::registerOperation<AudioManager>(
        "AudioManager", "PlaySFX",
        [](AudioManager& m, const Arguments& a) { m.PlaySFX(KindArgument(a)); });
    TypeRegistry::registerOperation<AudioManager>(
        "AudioManager", "PlayMusic",
        [](AudioManager& m, const Arguments& a) { m.PlayMusic(KindArgument(a)); });
    TypeRegistry::registerOperation<AudioManager>(
        "AudioManager", "ToggleMuteBGMusic",
        [](AudioManager& m, const Arguments& a) { m.ToggleMuteBGMusic(a.at(0).asBool()); });
    TypeRegistry::registerOperation<AudioManager>(
        "AudioManager", "ToggleMuteSFX",
        [](AudioManager& m, const Arguments& a) { m.ToggleMuteSFX(a.at(0).asBool()); });
}

} // namespace Games::Pennantia
