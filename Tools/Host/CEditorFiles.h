// The files one "bandora-host editor" run reads and writes, and the rules that keep the run from
// writing over them: the same rules for the outputs named at the start and for the file a save dialog
// is given when that dialog comes.
#pragma once

#include "Tools/Host/EditorScript.h"
#include "Tools/Host/SHostStatus.h"

#include <string>
#include <vector>

namespace Tools
{
namespace Host
{

struct SEditorFile
{
	// How messages name it: "--snapshot", "the step \"state x.preset\"".
	std::string m_Role;
	std::string m_Path;
	// A state or preset document: it may replace the --state-in file, which is read whole first.
	bool m_IsState = false;
	// Before a message about its target: "step \"state x.preset\": ".
	std::string m_StepPrefix;
};

class CEditorFiles
{
public:
	explicit CEditorFiles(const SEditorOptions& options);

	// The outputs named at the start: --snapshot, --state-out, then each snapshot and state step's.
	const std::vector<SEditorFile>& GetOutputs() const { return m_Outputs; }

	// Bad input when an output named at the start may not be written: a picture's name that is no PNG
	// name, a file the run reads (--input, a --script, the --state-in file for anything but a state),
	// or two outputs that are one file. Links are followed: a file is known by its device and inode.
	SHostStatus CheckOutputs() const;
	// The same rules for a file named later, when the dialog that writes it comes (against the files
	// the run reads and every output named at the start, written already or not), then CheckWritable.
	// A file an earlier dialog wrote is no output named at the start: a dialog may write it again.
	SHostStatus CheckLateOutput(const SEditorFile& output) const;
	// Whether the output's target could be written now, by the rules render's output is written by;
	// its message starts with the step's prefix.
	static SHostStatus CheckWritable(const SEditorFile& output);

private:
	// The first rule the output breaks, given the identities of the files read and the output of the
	// run that is the same file, if any.
	SHostStatus Check(const SEditorFile& output, const std::string& identity,
	                  const std::vector<std::string>& inputIdentities, const SEditorFile* sameOutput) const;
	static std::vector<std::string> Identities(const std::vector<SEditorFile>& files);

	std::vector<SEditorFile> m_Inputs;
	std::vector<SEditorFile> m_Outputs;
};

} // namespace Host
} // namespace Tools
