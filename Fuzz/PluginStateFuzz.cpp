// A plug-in state record from outside (the host's saved state, a user's ".preset" file) read into
// the product's plug-in core, as a state restore does, followed by the undo snapshot a restore
// takes. Whatever the record held, the state written afterwards must read back to the same state.
#include "FuzzSupport.h"
#include "PluginFuzzSupport.h"

#include "Pellix/Serialization/CXmlDataObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
// One core for the whole run: building the product's filter for every input would dominate it.
// Every entry of a record has a fall-back, so what a record leaves behind does not depend on the
// records read before.
PellixFuzz::CFuzzPluginCore& Plugin()
{
	static PellixFuzz::CFuzzPluginCore* plugin = new PellixFuzz::CFuzzPluginCore(PellixFuzz::ScratchFolder());
	return *plugin;
}

bool Restore(const char* text, std::size_t length)
{
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	if (!document.LoadFromText(text, length))
		return false;
	Pellix::Audio::Plugin::CAudioPluginInternalsBase& core = Plugin().Core();
	core.DeSerialize(document);
	core.GetHistoryManager().SaveState();
	return true;
}
bool Restore(const std::string& text)
{
	return Restore(text.c_str(), text.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size == 0)
		return 0;
	if (!Restore(reinterpret_cast<const char*>(data), size))
		return 0;
	Pellix::Audio::Plugin::CAudioPluginInternalsBase& core = Plugin().Core();
	// Texts that are not UTF-8 change on their first write: the state read back from it is the
	// first that must come back the same.
	PellixFuzz::Require(Restore(PellixFuzz::SaveStateText(core)), "a saved state loads again");
	const std::string state = PellixFuzz::CanonicalText(core);
	PellixFuzz::Require(Restore(PellixFuzz::SaveStateText(core)), "a saved state loads again");
	PellixFuzz::Require(PellixFuzz::CanonicalText(core) == state,
	                    "a saved state reads back to the same state");

	// Undo and redo go through the incremental snapshots of the history.
	core.GetHistoryManager().Undo();
	core.GetHistoryManager().Redo();
	return 0;
}
