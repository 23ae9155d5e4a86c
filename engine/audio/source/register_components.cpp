/*
 * Makes AudioSource known to the type registry under the name "AudioSource".
 */
#include "engine/audio/source/register_components.h"

#include "engine/audio/source/audio_source.h"

namespace engine {

void registerAudioComponents(engine::TypeRegistry& types) { types.add<AudioSource>("AudioSource"); }

}  // namespace engine
