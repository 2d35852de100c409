// The elements the skin parser handles itself, in both skin languages: INCLUDE, INCLUDE_ONCE,
// DEFINE, UNDEFINE, TEMPLATE, VARIABLE, LOCAL_VARIABLE, REPEAT and SCRIPT.
#include "Pellix/SkinEngine/CSkinParser.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharStringTokenizer.h"
#include "Pellix/Core/StringFunctions.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Serialization/FormatIntToText.h"
#include "Pellix/SkinEngine/ElementHandlerRegistration.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"

#include <xercesc/sax/Locator.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// True when the float lies in the int range, so that truncating it is defined.
bool FitsInt(float value)
{
	return value > -2147483904.0f && value < 2147483648.0f;
}
} // namespace

// Binds each reserved element name to its handler on this parser. DEFINE, UNDEFINE, TEMPLATE and
// REPEAT also get end handlers because they keep state open until their closing tag.
void CSkinParser::RegisterReservedElements()
{
	SkinEngine::RegisterElementBeginHandler(*this, "INCLUDE", this, &CSkinParser::OnInclude);
	SkinEngine::RegisterElementBeginHandler(*this, "INCLUDE_ONCE", this, &CSkinParser::OnIncludeOnce);
	SkinEngine::RegisterElementBeginHandler(*this, "DEFINE", this, &CSkinParser::OnDefineBegin);
	SkinEngine::RegisterElementEndHandler(*this, "DEFINE", this, &CSkinParser::OnDefineEnd);
	SkinEngine::RegisterElementBeginHandler(*this, "UNDEFINE", this, &CSkinParser::OnUndefineBegin);
	SkinEngine::RegisterElementEndHandler(*this, "UNDEFINE", this, &CSkinParser::OnUndefineEnd);
	SkinEngine::RegisterElementBeginHandler(*this, "TEMPLATE", this, &CSkinParser::OnTemplateBegin);
	SkinEngine::RegisterElementEndHandler(*this, "TEMPLATE", this, &CSkinParser::OnTemplateEnd);
	SkinEngine::RegisterElementBeginHandler(*this, "VARIABLE", this, &CSkinParser::OnVariable);
	SkinEngine::RegisterElementBeginHandler(*this, "LOCAL_VARIABLE", this, &CSkinParser::OnLocalVariable);
	SkinEngine::RegisterElementBeginHandler(*this, "REPEAT", this, &CSkinParser::OnRepeatBegin);
	SkinEngine::RegisterElementEndHandler(*this, "REPEAT", this, &CSkinParser::OnRepeatEnd);
	SkinEngine::RegisterElementBeginHandler(*this, "SCRIPT", this, &CSkinParser::OnScript);
}

// A missing file attribute still calls ParseFile, with an empty path.
bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes)
{
	std::unique_ptr<char[]> path(
	    Containers::GetPathAttribute(attributes, "file", m_RootFolderPath.GetString()));
	return ParseFile(path ? path.get() : "");
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes)
{
	std::unique_ptr<char[]> path(
	    Containers::GetPathAttribute(attributes, "file", m_RootFolderPath.GetString()));
	const char* text = path ? path.get() : "";
	// The resolved path is the key, so a second INCLUDE_ONCE of the same file, or a second one
	// whose file attribute is missing, is skipped and counted as success.
	if (!m_IncludedOnce.insert(text).second)
		return true;
	return ParseFile(text);
}

bool CSkinParser::OnDefineBegin(const Containers::IConstNamedAttributes&)
{
	m_InDefine = true;
	return true;
}

bool CSkinParser::OnDefineEnd()
{
	m_InDefine = false;
	return true;
}

bool CSkinParser::OnUndefineBegin(const Containers::IConstNamedAttributes&)
{
	m_InUndefine = true;
	return true;
}

bool CSkinParser::OnUndefineEnd()
{
	m_InUndefine = false;
	return true;
}

bool CSkinParser::OnTemplateBegin(const Containers::IConstNamedAttributes& attributes)
{
	m_InTemplate = true;
	return m_Templates.BeginTemplate(attributes);
}

bool CSkinParser::OnTemplateEnd()
{
	const bool result = m_Templates.EndTemplate();
	m_InTemplate = false;
	return result;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (!id || !*id)
	{
		AddMessage(0, "mandatory id for VARIABLE attribute empty or missing");
		return false;
	}
	// Redefining without override="true" gives a level 1 notice, but the value below still
	// replaces the old one.
	if (m_Variables.GetValue(id) && !Containers::IsAttributeEqual(attributes, "override", "true"))
		AddElementMessage(1, id, " variable already in use. New definition will overwrite previous one.");
	if (const char* formula = attributes.GetValue("formula"))
	{
		std::unique_ptr<Math::IConstant> compiled(CompileConstantFormula(formula));
		if (!compiled)
		{
			Core::CCharString message(id);
			message.Append(":'");
			message.Append(formula);
			message.Append("' is an invalid formula.");
			AddMessage(0, message.GetString());
			return false;
		}
		const float value = compiled->GetValue();
		Core::CCharString text;
		// A whole value becomes integer text and anything else gets up to 11 significant digits,
		// so a formula worth 4.0 is stored as "4" and one worth 0.5 as "0.5".
		if (FitsInt(value) && static_cast<float>(static_cast<int>(value)) == value)
			Serialization::FormatIntToText(static_cast<int>(value), text, true);
		else
			text.Format("%.11g", static_cast<double>(value));
		m_Variables.SetValue(id, text.GetString());
		return true;
	}
	// Without a formula, a missing value attribute defines the variable as empty text.
	const char* value = attributes.GetValue("value");
	m_Variables.SetValue(id, value ? value : "");
	return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	// Checked before OnVariable defines the variable, so only a name that was new is recorded as
	// local, at the level enclosing this element (m_Level - 1). A local that redefines an existing
	// variable is not recorded.
	const bool existed = id && m_Variables.GetValue(id);
	const bool result = OnVariable(attributes);
	if (id && *id && !existed)
		m_LocalVariables.push_back(CLocalVariable{m_Level - 1, Core::CCharString(id)});
	return result;
}

// Reads a plain decimal integer in the C locale first and falls back to compiling the text as a
// formula. A missing attribute parses as empty text and gives 0 with success. "12" gives 12
// directly, while a formula worth 7.9 gives 7 by truncation. "99999999999" fails without being
// tried as a formula, because it parsed to its end.
bool CSkinParser::EvaluateFormulaAttribute(const Containers::IConstNamedAttributes& attributes,
                                           const char* name, int& value)
{
	const char* attribute = attributes.GetValue(name);
	const char* text = attribute ? attribute : "";
	char* end = nullptr;
	// strtoll sets errno only on a range error, so errno is cleared first to tell ERANGE apart
	// from an earlier value.
	errno = 0;
	const long long number = strtoll_l(text, &end, 10, Core::GetCLocale());
	const bool fits = errno != ERANGE && number >= INT_MIN && number <= INT_MAX;
	value = fits ? static_cast<int>(number) : 0;
	if (end && *end == '\0')
	{
		if (fits)
			return true;
	}
	else
	{
		std::unique_ptr<Math::IConstant> compiled(CompileConstantFormula(text));
		if (compiled && FitsInt(compiled->GetValue()))
		{
			value = static_cast<int>(compiled->GetValue());
			return true;
		}
	}
	// Numbers that do not fit an int are refused like formulas that do not compile.
	Core::CCharString message;
	// Without a locator the line is reported as 0, and a line beyond the int range is clamped to
	// fit the %d format.
	const XMLFileLoc line = m_Locator ? m_Locator->getLineNumber() : 0;
	message.Format("Line %d:'", line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line));
	message.Append(text);
	message.Append("' is an invalid formula.");
	AddMessage(0, message.GetString());
	return false;
}

// Evaluates count and start, going on after a failure so both are checked, then records the body
// into m_RepeatRecorder under the id RepeatTemplate, which OnRepeatEnd takes back. A failed or
// over-limit count is set to 0, so without an index_list the body is recorded but replayed no
// times.
bool CSkinParser::OnRepeatBegin(const Containers::IConstNamedAttributes& attributes)
{
	bool result = true;
	if (!EvaluateFormulaAttribute(attributes, "count", m_RepeatCount))
	{
		m_RepeatCount = 0;
		result = false;
	}
	else if (m_RepeatCount > kMaxRepeatCount)
	{
		Core::CCharString message;
		message.Format("REPEAT: count %d exceeds the limit of %d; the body is not repeated", m_RepeatCount,
		               kMaxRepeatCount);
		AddMessage(0, message.GetString());
		m_RepeatCount = 0;
		result = false;
	}
	if (!EvaluateFormulaAttribute(attributes, "start", m_RepeatStart))
	{
		m_RepeatStart = 0;
		result = false;
	}
	const char* indexList = attributes.GetValue("index_list");
	m_RepeatIndexList.Assign(indexList ? indexList : "");
	// The override itself happens in OnRepeatEnd, which uses the list whenever it is non-empty.
	if (indexList && attributes.GetValue("count"))
		AddMessage(1, "REPEAT: index_list attribute overrides count attribute");
	m_RecordingRepeat = true;
	Containers::CNamedAttributes id;
	id.SetValue("id", "RepeatTemplate");
	m_RepeatRecorder.BeginTemplate(id);
	const char* indexName = attributes.GetValue("index_name");
	m_RepeatIndexName.Assign(indexName ? indexName : "index");
	return result;
}

bool CSkinParser::OnRepeatEnd()
{
	m_RepeatRecorder.EndTemplate();
	m_RecordingRepeat = false;
	std::unique_ptr<IParsedTemplate> body(m_RepeatRecorder.TakeTemplate("RepeatTemplate"));
	// The settings are copied before the members are cleared because a nested REPEAT in the body
	// sets them again during the replay.
	const int count = m_RepeatCount;
	const int start = m_RepeatStart;
	const Core::CCharString indexList(m_RepeatIndexList);
	const Core::CCharString indexName(m_RepeatIndexName);
	// A REPEAT inside the body runs during the replay and must find the recorder free.
	m_RepeatRecorder.Reset();
	m_RepeatCount = 0;
	m_RepeatStart = 0;
	m_RepeatIndexList.Clear();
	m_RepeatIndexName.Clear();
	// With no recorded body there is nothing to replay, and the element still succeeds.
	if (!body)
		return true;

	bool result = true;
	Containers::CNamedAttributes index;
	// Each pass instantiates the body one level deeper with the current index attribute and drops
	// the instance at once. It then calls RemoveExpiredLocalVariables after the level is restored,
	// before the next pass.
	auto replay = [&]()
	{
		++m_Level;
		std::unique_ptr<IParsedTemplateInstance> paused(body->Instantiate(index, this));
		--m_Level;
		RemoveExpiredLocalVariables();
	};
	if (indexList.GetLength() > 0)
	{
		Core::CCharStringTokenizer pieces(indexList, ';');
		int done = 0;
		// Once the element budget runs out, IsBudgetExhausted stops the loop between passes
		// without a message or a failed result.
		for (pieces.First(); !pieces.IsEnd() && !IsBudgetExhausted(); pieces.Next())
		{
			// The check comes before the replay, so at most kMaxRepeatCount entries run. With a
			// limit of 3, entries a;b;c;d replay a, b and c, and d is reported.
			if (done++ == kMaxRepeatCount)
			{
				Core::CCharString message;
				message.Format("REPEAT: index_list has more than %d entries; the rest is not repeated",
				               kMaxRepeatCount);
				AddMessage(0, message.GetString());
				result = false;
				break;
			}
			index.SetValue(indexName.GetString(), pieces.GetToken().GetString());
			replay();
		}
	}
	else
	{
		Core::CCharString text;
		for (int k = 0; k < count && !IsBudgetExhausted(); ++k)
		{
			// The index is start + k computed in long long, so a start near INT_MAX cannot
			// overflow. A start of 5 with a count of 3 gives 5, 6 and 7.
			text.Format("%lld", static_cast<long long>(start) + k);
			index.SetValue(indexName.GetString(), text.GetString());
			replay();
		}
	}
	return result;
}

bool CSkinParser::OnScript(const Containers::IConstNamedAttributes& attributes)
{
	// src is required, but even a SCRIPT with src only gets a level 1 notice, and the handler
	// returns true.
	if (!attributes.GetValue("src"))
	{
		AddMessage(0, "SCRIPT: missing mandatory src attribute.");
		return false;
	}
	AddMessage(1, "SCRIPT: current engine does not supports scripts.");
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
