/*
 * Builds models from the MODEL files in the ModelFixtures folder and compares a text description
 * of each result, line by line, with the matching .expected file. DescribeModel lists every
 * registered object sorted by id and classifies each by the first interface it answers to: param,
 * curve, string, collection, info, or plain object. It then adds the persistent and exposed id
 * lists, the enabled flag, the model name and the message log. The parameterized test runs once
 * per fixture name and prints the whole description to stderr when anything differs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Pellix/Math/IFunction.h"
#include "SkinEngine/SkinModelFactoryFixture.h"

using namespace Pellix;
using SkinEngine::FindDynamicObject;

namespace
{
// The path ends in a slash so that a fixture name and extension can be appended directly.
const std::string kFolder = std::string(PELLIX_SOURCE_ROOT) + "/Tests/SkinEngine/ModelFixtures/";

// If the file cannot be opened, nothing is inserted and the text comes back empty, so every actual
// line is then reported as extra.
std::string ReadFile(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// %g keeps numbers short and stable: 3 prints as 3, 0.5 as 0.5, and large values switch to
// exponent form such as 1e+06.
std::string Number(float value)
{
	char text[32];
	std::snprintf(text, sizeof text, "%g", value);
	return text;
}

// Sorting makes the output independent of the dictionary's iteration order, which the expected
// files rely on.
std::vector<std::string> Ids(const Runtime::ISkinDynamicObjectsDictionary& objects)
{
	std::vector<std::string> ids;
	// The dictionary creates the iterator and the unique_ptr deletes it when the list is done.
	std::unique_ptr<Containers::IConstValueIterator<const char*>> iterator(objects.CreateIdIterator());
	for (iterator->First(); !iterator->IsEnd(); iterator->Next())
		ids.emplace_back(iterator->GetValue());
	std::sort(ids.begin(), ids.end());
	return ids;
}

// One line per object (sorted by id), the persistent and exposed ids, then the log.
std::string DescribeModel(SkinEngine::CSkinModel& model, const std::string& log)
{
	std::string text;
	Runtime::ISkinDynamicObjectsDictionary& objects = model.GetObjects();
	for (const std::string& id : Ids(objects))
	{
		const char* key = id.c_str();
		std::string line;
		// An object found as IConstCaptureParam but not as the writable ICaptureParam is described
		// as read only.
		if (auto* param = FindDynamicObject<DataModel::IConstCaptureParam>(objects, key, false))
		{
			const auto& info = param->GetInfo();
			line = (FindDynamicObject<DataModel::ICaptureParam>(objects, key, false) ? "param "
			                                                                         : "read only param ") +
			       id + " = " + Number(param->GetValue()) + " (type " + std::to_string(info.GetType()) +
			       ", " + Number(info.GetMin()) + ".." + Number(info.GetMax()) + ", default " +
			       Number(info.GetDefault()) +
			       (info.GetUnit() ? std::string(", unit ") + info.GetUnit() : "") +
			       (info.GetName() ? std::string(", name ") + info.GetName() : "") + ", text " +
			       PellixTest::ValueText(info, param->GetValue()) + ")";
		}
		else if (auto* curve = FindDynamicObject<DataModel::IConstCaptureCurve>(objects, key, false))
		{
			const auto& x = curve->GetInfo().GetXAxisInfo();
			// Curves are sampled at x = 1000 only; the axis ranges and the optional x name
			// describe the rest.
			line = "curve " + id + " y(1000) = " + Number(curve->GetValue().Evaluate(1000.0f)) + " (x " +
			       Number(x.GetMin()) + ".." + Number(x.GetMax()) +
			       (x.GetName() ? std::string(" ") + x.GetName() : "") + ", y " +
			       Number(curve->GetInfo().GetYAxisInfo().GetMin()) + ".." +
			       Number(curve->GetInfo().GetYAxisInfo().GetMax()) + ")";
		}
		else if (auto* string = FindDynamicObject<DataModel::IConstCaptureString>(objects, key, false))
			line = "string " + id + " = '" + string->GetValue() + "'" +
			       (string->GetInfo().GetName() ? std::string(" (name ") + string->GetInfo().GetName() + ")"
			                                    : "");
		else if (auto* collection = FindDynamicObject<DataModel::IConstCollection>(objects, key, false))
			line = "collection " + id + " count " + std::to_string(collection->GetCount());
		else if (auto* info = FindDynamicObject<DataModel::Objects::IConstParamInfo>(objects, key, false))
			line = "info " + id + " (name " + (info->GetName() ? info->GetName() : "") + ")";
		else
			line = "object " + id;
		text += line + "\n";
	}
	std::string persistent;
	for (const std::string& id : Ids(model.GetPersistentObjects()))
		persistent += " " + id;
	std::string exposed;
	for (const std::string& id : Ids(model.GetExposedObjects()))
		exposed += " " + id;
	text += "persistent:" + persistent + "\nexposed:" + exposed +
	        "\nenabled: " + (model.IsEnabled() ? "yes" : "no") + "\nname: " + model.GetName() + "\n" + log +
	        "\n";
	return text;
}
} // namespace

class ModelFixtures : public PellixTest::SkinModelFactoryFixture,
                      public ::testing::WithParamInterface<const char*>
{
};

// Each MODEL file is read as a model file is (its own pre-parse first); the expected file lists the
// resulting objects, values, lists and every message, one per line.
TEST_P(ModelFixtures, BuildTheObjectsAndMessagesOfTheExpectedFile)
{
	const std::string name = GetParam();
	// The true flag asks for the pre-parse first, so only ids the file itself refers to are built.
	const bool result = m_Factory.Parse((kFolder + name + ".model").c_str(), true);
	const std::string described =
	    std::string("result: ") + (result ? "true" : "false") + "\n" + DescribeModel(m_Model, Messages());
	const std::string expected = ReadFile(kFolder + name + ".expected");
	std::istringstream actualLines(described);
	std::istringstream expectedLines(expected);
	std::string actualLine;
	std::string expectedLine;
	int number = 0;
	// The loop follows the expected file. Each expected line is paired with the next actual one,
	// and a missing actual line compares as empty because actualLine is cleared after every step.
	while (std::getline(expectedLines, expectedLine))
	{
		++number;
		std::getline(actualLines, actualLine);
		EXPECT_EQ(actualLine, expectedLine) << name << ".expected line " << number;
		actualLine.clear();
	}
	// Catches actual output that runs longer than the expected file.
	EXPECT_FALSE(std::getline(actualLines, actualLine)) << "more lines than expected: " << actualLine;
	if (::testing::Test::HasFailure())
		std::fprintf(stderr, "%s", described.c_str());
}

// Each name stands for name.model and name.expected in kFolder.
INSTANTIATE_TEST_SUITE_P(Files, ModelFixtures, ::testing::Values("values", "errors", "collections"));
