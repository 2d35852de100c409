#include <gtest/gtest.h>

#include "Pellix/Audio/Plugin/CEmptySkinModel.h"

using namespace Pellix;

// Without a skin engine nothing can be registered; what is handed over must not leak.
TEST(EmptySkinModel, RefusesEveryRegistrationAndDeletesWhatItWasHanded)
{
	Audio::Plugin::CEmptySkinModel model(nullptr, nullptr);
	EXPECT_FALSE(model.AddCaptureParam("gain", new DataModel::Objects::CCaptureParam(), 1, 1));
	EXPECT_FALSE(model.AddCurve("eq", new DataModel::Objects::CCaptureCurve(), 3, 1));
	EXPECT_FALSE(model.AddAction("go", new DataModel::Objects::CAction(), 1));
	DataModel::Objects::CCaptureParam kept;
	EXPECT_FALSE(model.AddConstParam("kept", &kept, 1, 0));
	EXPECT_EQ(model.GetObjects().Find("gain"), nullptr);
	EXPECT_FALSE(model.MakePersistent("gain", true));
	EXPECT_EQ(model.GetExposure()->GetParamFlags("gain"), 0);
}
