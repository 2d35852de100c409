// Whole SKIN documents read through the skin UI factory into the test skin window (Support/
// SkinUITrace.h), written as files of a temporary folder beside copies of the fixtures' images.
#pragma once

#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include "Support/SkinUITrace.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace PellixTest
{

class SkinDocumentTrace : public ::testing::Test
{
protected:
	typedef CTracedSkinData::SEntry SEntry;

	SkinDocumentTrace()
	{
		const std::string images = std::string(PELLIX_SOURCE_ROOT) + "/Tests/SkinEngine/SkinUIFixtures/";
		for (const char* name : {"10x10.png", "20x10.png", "30x20.png", "40x30.png", "bg.png", "box.png"})
			std::filesystem::copy_file(images + name, m_Folder.PathOf(name));
	}

	std::string Write(const std::string& document, const std::string& name = "main.xml")
	{
		return m_Folder.WriteFile(name, document);
	}
	// Writes and loads the document (after an unload of what an earlier one built).
	bool Load(const std::string& document)
	{
		m_Trace.Unload();
		return m_Trace.Load(Write(document));
	}

	const std::vector<SEntry>& Entries() { return m_Trace.Window().GetTracedSkinUI().GetEntries(); }
	// The n-th widget made by the element.
	const SEntry& Entry(const std::string& kind, int n = 0)
	{
		for (const SEntry& entry : Entries())
			if (entry.kind == kind && n-- == 0)
				return entry;
		ADD_FAILURE() << "no " << kind;
		static const SEntry none{};
		return none;
	}
	Pellix::DataModel::ICaptureParam* Param(const char* id)
	{
		return Pellix::SkinEngine::FindDynamicObject<Pellix::DataModel::ICaptureParam>(
		    m_Trace.Model().GetObjects(), id, false);
	}
	Pellix::DataModel::IConstCaptureParam* ConstParam(const char* id)
	{
		return Pellix::SkinEngine::FindDynamicObject<Pellix::DataModel::IConstCaptureParam>(
		    m_Trace.Model().GetObjects(), id, false);
	}

	CTempFolder m_Folder;
	CSkinUITrace m_Trace;
};

} // namespace PellixTest
