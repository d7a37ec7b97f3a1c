#include "platform/soundoutput.h"

#include "platform/modules.h"

std::unique_ptr<SoundOutput> SoundOutput::open(int samplerate)
{
    // The module loads on demand; a null opener or a null output gives an empty pointer.
    const auto open =
        reinterpret_cast<Opener>(Modules::symbol(modulename, openername, QStringLiteral("Sound")));
    return std::unique_ptr<SoundOutput>(open ? open(samplerate) : nullptr);
}
