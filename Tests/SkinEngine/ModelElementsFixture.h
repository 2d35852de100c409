// A skin model factory over a model with a manual timer provider, for the MODEL elements that
// animate or sample over time; documents are written into a temporary folder.
#pragma once

#include "SkinEngine/SkinModelFactoryFixture.h"
#include "Support/ManualTimerProvider.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"

namespace PellixTest
{

class ModelElementsFixture : public ::testing::Test
{
protected:
	ModelElementsFixture()
	    : m_Parser(&m_Log), m_Model(&m_Timers, nullptr, &m_Log),
	      m_Factory(&m_Log, &m_Parser, &m_Model, nullptr)
	{
	}
	~ModelElementsFixture() override
	{
		m_Factory.Reset();
		m_Model.Clear();
	}

	std::string WriteModel(const std::string& content)
	{
		return m_Folder.WriteFile("test.model", "<MODEL>" + content + "</MODEL>");
	}
	// Without pre-parse every id counts as referenced; with it, only what the document (or the
	// test, through Reference) refers to is built.
	bool Parse(const std::string& content, bool preParseFirst = false)
	{
		return m_Factory.Parse(WriteModel(content).c_str(), preParseFirst);
	}
	void Reference(const char* id) { m_Model.GetExposure()->AddId(id); }
	template <class I> I* Find(const char* id)
	{
		return Pellix::SkinEngine::FindDynamicObject<I>(m_Model.GetObjects(), id, false);
	}
	Pellix::DataModel::ICaptureParam& Param(const char* id)
	{
		Pellix::DataModel::ICaptureParam* param = Find<Pellix::DataModel::ICaptureParam>(id);
		EXPECT_NE(param, nullptr) << id;
		return param != nullptr ? *param : *m_Model.GetMissingParam();
	}
	float Value(const char* id)
	{
		auto* param = Find<Pellix::DataModel::IConstCaptureParam>(id);
		EXPECT_NE(param, nullptr) << id;
		return param != nullptr ? param->GetValue() : -12345.0f;
	}
	std::string Problems() { return ProblemsText(m_Log); }

	CManualTimerProvider m_Timers;
	CTempFolder m_Folder;
	Pellix::CoreUtilities::CMemMessageLog m_Log;
	Pellix::SkinEngine::CSkinParser m_Parser;
	Pellix::SkinEngine::CSkinModel m_Model;
	Pellix::SkinEngine::CSkinModelFactory m_Factory;
};

// A PARAM element of the given id, range and default.
inline std::string ParamElement(const std::string& id, float minimum, float maximum, float value)
{
	return "<PARAM id=\"" + id + "\" min=\"" + std::to_string(minimum) + "\" max=\"" +
	       std::to_string(maximum) + "\" default=\"" + std::to_string(value) + "\"/>";
}

} // namespace PellixTest
