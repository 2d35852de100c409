// A skin model factory over a parser, a model and a message log, reading MODEL documents written
// into a temporary folder; the log and the model's objects as text.
#pragma once

#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/CSkinModelFactory.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace PellixTest
{

inline std::string MessagesText(Pellix::CoreUtilities::CMemMessageLog& log)
{
	std::string text;
	for (int i = 0; i < log.GetMessagesCount(); ++i)
	{
		const auto& message = log.GetMessageAt(i);
		// Indexed by the type modulo 3, so any type outside 0..2 still maps to a letter.
		static const char kinds[] = "EWI";
		text += (text.empty() ? "" : "\n") + std::string(1, kinds[message.GetType() % 3]) + " " +
		        message.GetText();
	}
	log.Clear();
	return text;
}

// The messages without the factory's progress information.
inline std::string ProblemsText(Pellix::CoreUtilities::CMemMessageLog& log)
{
	// Works on MessagesText's output, so it clears the log as well.
	std::string all = MessagesText(log);
	std::string text;
	size_t start = 0;
	// The empty check stops an empty log from yielding one empty line; start past the last newline
	// ends the loop.
	while (start <= all.size() && !all.empty())
	{
		size_t end = all.find('\n', start);
		if (end == std::string::npos)
			end = all.size();
		const std::string line = all.substr(start, end - start);
		// Keeps every line except the information ones ("I "), leaving errors and warnings.
		if (line.compare(0, 2, "I ") != 0)
			text += (text.empty() ? "" : "\n") + line;
		start = end + 1;
	}
	return text;
}

inline std::string ValueText(const Pellix::DataModel::Objects::IConstParamInfo& info, float value)
{
	// ToText hands back the text through this pointer; the unique_ptr takes it and frees it with
	// delete[].
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	std::unique_ptr<char[]> owned(text);
	// The string is built before owned is destroyed; a null result becomes "(null)".
	return text != nullptr ? text : "(null)";
}

class SkinModelFactoryFixture : public ::testing::Test
{
protected:
	// Members are built in declaration order, so the log exists before the parser, model and
	// factory receive its address.
	SkinModelFactoryFixture()
	    : m_Parser(&m_Log), m_Model(nullptr, nullptr, &m_Log), m_Factory(&m_Log, &m_Parser, &m_Model, nullptr)
	{
	}
	// Resets the factory and clears the model before any member is destroyed, while the log and
	// parser still exist.
	~SkinModelFactoryFixture() override
	{
		m_Factory.Reset();
		m_Model.Clear();
	}

	std::string Write(const std::string& name, const std::string& content)
	{
		return m_Folder.WriteFile(name, content);
	}
	// The content inside a MODEL element.
	std::string WriteModel(const std::string& content, const std::string& name = "test.model")
	{
		return Write(name, "<MODEL>" + content + "</MODEL>");
	}
	bool PreParse(const std::string& content) { return m_Factory.PreParse(WriteModel(content).c_str()); }
	bool Parse(const std::string& content, bool preParseFirst = false)
	{
		return m_Factory.Parse(WriteModel(content).c_str(), preParseFirst);
	}
	// True when the model's exposure matches the id, as exact id or pattern.
	bool Referenced(const char* id) { return m_Model.GetExposure()->IsExposed(id); }
	template <class I> I* Find(const char* id)
	{
		return Pellix::SkinEngine::FindDynamicObject<I>(m_Model.GetObjects(), id, false);
	}
	std::string Messages() { return MessagesText(m_Log); }
	std::string Problems() { return ProblemsText(m_Log); }

	CTempFolder m_Folder;
	Pellix::CoreUtilities::CMemMessageLog m_Log;
	Pellix::SkinEngine::CSkinParser m_Parser;
	Pellix::SkinEngine::CSkinModel m_Model;
	Pellix::SkinEngine::CSkinModelFactory m_Factory;
};

} // namespace PellixTest
