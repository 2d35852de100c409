#include "Tools/Host/CEditorFiles.h"

#include "Tools/Host/HostText.h"
#include "Tools/Host/OutputFiles.h"

#include <map>

namespace Tools
{
namespace Host
{

namespace
{

// Why a picture's name is no PNG file name; empty when it is one (a name before ".png", in any case).
std::string CheckPngName(const std::string& role, const std::string& path)
{
	const size_t slash = path.rfind('/');
	const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	if (name.size() < 4 || !EqualsIgnoringCase(name.substr(name.size() - 4), ".png"))
		return "only PNG pictures are written: the name " + Quote(path) + " of " + role +
		       " does not end in .png";
	if (name.size() == 4)
		return "the name " + Quote(path) + " of " + role + " has no name before .png";
	return std::string();
}

} // namespace

CEditorFiles::CEditorFiles(const SEditorOptions& options)
{
	if (!options.m_Snapshot.empty())
		m_Outputs.push_back({"--snapshot", options.m_Snapshot, false, std::string()});
	if (!options.m_StateOut.empty())
		m_Outputs.push_back({"--state-out", options.m_StateOut, true, std::string()});
	for (const SEditorStep& step : options.m_Steps)
	{
		if (step.m_Kind == SEditorStep::kSnapshot || step.m_Kind == SEditorStep::kState)
			m_Outputs.push_back({"the step " + Quote(step.m_Text), step.m_Argument,
			                     step.m_Kind == SEditorStep::kState, "step " + Quote(step.m_Text) + ": "});
	}
	if (!options.m_StateIn.empty())
		m_Inputs.push_back({"--state-in", options.m_StateIn, true, std::string()});
	if (!options.m_Input.empty())
		m_Inputs.push_back({"--input", options.m_Input, false, std::string()});
	for (const std::string& script : options.m_Scripts)
		m_Inputs.push_back({"--script", script, false, std::string()});
}

SHostStatus CEditorFiles::CheckOutputs() const
{
	const std::vector<std::string> inputs = Identities(m_Inputs);
	const std::vector<std::string> outputs = Identities(m_Outputs);
	// For each output the next one that is the same file: a script of many steps costs one look at
	// each file, not one for every pair.
	std::vector<const SEditorFile*> next(m_Outputs.size(), nullptr);
	std::map<std::string, size_t> later;
	for (size_t i = m_Outputs.size(); i-- > 0;)
	{
		const auto found = later.find(outputs[i]);
		if (found != later.end())
			next[i] = &m_Outputs[found->second];
		later[outputs[i]] = i;
	}
	for (size_t i = 0; i < m_Outputs.size(); ++i)
	{
		const SHostStatus status = Check(m_Outputs[i], outputs[i], inputs, next[i]);
		if (!status.IsOk())
			return status;
	}
	return SHostStatus::Ok();
}

SHostStatus CEditorFiles::CheckLateOutput(const SEditorFile& output) const
{
	// Now, not at the start: the steps before may have made or replaced any of these files.
	const std::string identity = FileIdentity(output.m_Path);
	const SEditorFile* same = nullptr;
	for (const SEditorFile& other : m_Outputs)
	{
		if (FileIdentity(other.m_Path) == identity)
		{
			same = &other;
			break;
		}
	}
	const SHostStatus status = Check(output, identity, Identities(m_Inputs), same);
	if (!status.IsOk())
		return status;
	return CheckWritable(output);
}

SHostStatus CEditorFiles::CheckWritable(const SEditorFile& output)
{
	const SHostStatus writable = CheckOutputFile(output.m_Path);
	if (!writable.IsOk())
		return SHostStatus{writable.m_ExitCode, output.m_StepPrefix + writable.m_Message};
	return SHostStatus::Ok();
}

SHostStatus CEditorFiles::Check(const SEditorFile& output, const std::string& identity,
                                const std::vector<std::string>& inputIdentities,
                                const SEditorFile* sameOutput) const
{
	const std::string badName = output.m_IsState ? std::string() : CheckPngName(output.m_Role, output.m_Path);
	if (!badName.empty())
		return SHostStatus::BadInput(badName);
	for (size_t i = 0; i < m_Inputs.size(); ++i)
	{
		// The state is read whole before anything is written: a state may replace it, as in render.
		if (output.m_IsState && m_Inputs[i].m_IsState)
			continue;
		if (identity == inputIdentities[i])
			return SHostStatus::BadInput(output.m_Role + " would write over " + m_Inputs[i].m_Role + " " +
			                             Quote(m_Inputs[i].m_Path));
	}
	if (sameOutput != nullptr)
		return SHostStatus::BadInput(output.m_Role + " and " + sameOutput->m_Role + " write the same file " +
		                             Quote(sameOutput->m_Path));
	return SHostStatus::Ok();
}

std::vector<std::string> CEditorFiles::Identities(const std::vector<SEditorFile>& files)
{
	std::vector<std::string> identities;
	identities.reserve(files.size());
	for (const SEditorFile& file : files)
		identities.push_back(FileIdentity(file.m_Path));
	return identities;
}

} // namespace Host
} // namespace Tools
