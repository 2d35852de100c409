// The step scripts of "bandora-host editor": any bytes as a script file, read whole or refused, and
// every step read from it within the bounds the host promises.
#include "FuzzSupport.h"

#include "Tools/Host/EditorScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A refused script ends the input with no check; only a script that ReadEditorScript accepts must
// keep, for every step, the bounds below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using Tools::Host::SEditorOptions;
	using Tools::Host::SEditorStep;
	// The same path serves every input, and WriteFileBytes truncates it, so no bytes from an
	// earlier input remain in the file.
	const std::string path = PellixFuzz::ScratchFolder() + "/steps.script";
	PellixFuzz::WriteFileBytes(path, data, size);
	std::vector<SEditorStep> steps;
	const bool ok = Tools::Host::ReadEditorScript(path, steps).IsOk();
	if (!ok)
		return 0;
	PellixFuzz::Require(steps.size() <= SEditorOptions::kMaxSteps, "at most kMaxSteps steps");
	for (const SEditorStep& step : steps)
	{
		PellixFuzz::Require(!step.m_Text.empty() && step.m_Text.size() <= SEditorOptions::kMaxLineBytes,
		                    "a step's text is bounded");
		PellixFuzz::Require(step.m_Text.find('\n') == std::string::npos, "a step is one line");
		// Kinds not listed fall to the default and get only the text checks above.
		switch (step.m_Kind)
		{
		case SEditorStep::kWait:
			PellixFuzz::Require(step.m_Amount >= 0 && step.m_Amount <= SEditorOptions::kMaxWaitMilliseconds,
			                    "a wait is bounded");
			break;
		case SEditorStep::kWheel:
			// Zero is excluded as well as the range ends being kept, so an accepted wheel step
			// always turns by 1 to kMaxWheelLines lines either way.
			PellixFuzz::Require(step.m_Amount != 0 && step.m_Amount >= -SEditorOptions::kMaxWheelLines &&
			                        step.m_Amount <= SEditorOptions::kMaxWheelLines,
			                    "a wheel turn is bounded");
			break;
		case SEditorStep::kKey:
			PellixFuzz::Require(!step.m_Characters.empty(), "a key has characters");
			break;
		case SEditorStep::kMenu:
		case SEditorStep::kFile:
		case SEditorStep::kButton:
		case SEditorStep::kTab:
		case SEditorStep::kSnapshot:
		case SEditorStep::kState:
			PellixFuzz::Require(!step.m_Argument.empty(), "an answer or output names something");
			break;
		default:
			break;
		}
		// The same text read again gives the same step.
		SEditorStep again;
		// Parsing the step's own m_Text must succeed and give the same kind, argument, m_X1, m_Y2,
		// amount and modifiers; m_Characters and any other fields are not compared.
		PellixFuzz::Require(Tools::Host::ParseEditorStep(step.m_Text, again).IsOk(), "a read step reads again");
		PellixFuzz::Require(again.m_Kind == step.m_Kind && again.m_Argument == step.m_Argument &&
		                        again.m_X1 == step.m_X1 && again.m_Y2 == step.m_Y2 && again.m_Amount == step.m_Amount &&
		                        again.m_Modifiers == step.m_Modifiers,
		                    "a read step reads again the same");
	}
	return 0;
}
