#include "Support/QueueInvoker.h"

#include "Pellix/Audio/Plugin/CreateObjectMTProxies.h"
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Runtime/CDynamicObject.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Audio::Plugin::CreateObjectMTProxies;
using Pellix::SkinEngine::CSkinModel;
using Pellix::SkinEngine::CSkinModelExposure;
using Pellix::SkinEngine::FindDynamicObject;
using PellixTest::CQueueInvoker;

// A source model "shared" that exposes one object of each kind it can hold, and an action; the
// target is the skin model that receives the proxies. Both invokers are pumped by the test.
struct ObjectMTProxiesFixture : testing::Test
{
	ObjectMTProxiesFixture() : sourceModel(nullptr, &sourceInvoker, nullptr), targetModel(nullptr, &targetInvoker, nullptr)
	{
		sourceModel.SetName("shared");
		param.GetParamInfo().SetMax(10.0f);
		curve.SetValue(Pellix::Math::CConstantFunction(2.0f));
		sourceModel.AddCaptureParam("p", &param, 1, 0);
		sourceModel.AddConstParam("ro", &readOnly, 1, 0);
		sourceModel.AddCurve("c", &curve, 1, 0);
		sourceModel.AddConstSurface("s", &surface, 1, 0);
		sourceModel.AddString("t", &text, 1, 0);
		sourceModel.AddAction("a", &action, 0);
		for (const char* id : {"p", "ro", "c", "s", "t", "a"})
			EXPECT_TRUE(sourceModel.Expose(id)) << id;
	}

	template <class I> I* Find(const char* id) { return FindDynamicObject<I>(targetModel.GetObjects(), id, false); }

	CQueueInvoker sourceInvoker;
	CQueueInvoker targetInvoker;
	CCaptureParam param;
	CCaptureParam readOnly;
	CCaptureCurve curve;
	CCaptureSurface surface;
	CCaptureString text;
	CAction action;
	CSkinModel sourceModel;
	CSkinModel targetModel;
};

TEST_F(ObjectMTProxiesFixture, WithoutAnExposureEveryObjectOfTheFourKindsGetsAProxyOfItsForm)
{
	EXPECT_TRUE(CreateObjectMTProxies(targetModel, sourceModel, nullptr));
	// Writable objects answer their read-only kind too, yet get the writable form.
	EXPECT_NE(Find<ICaptureParam>("shared.p"), nullptr);
	EXPECT_EQ(Find<ICaptureParam>("shared.ro"), nullptr);
	EXPECT_NE(Find<IConstCaptureParam>("shared.ro"), nullptr);
	EXPECT_NE(Find<ICaptureCurve>("shared.c"), nullptr);
	EXPECT_NE(Find<IConstCaptureSurface>("shared.s"), nullptr);
	EXPECT_NE(Find<ICaptureString>("shared.t"), nullptr);
	EXPECT_EQ(targetModel.GetObjects().Find("shared.a"), nullptr) << "actions are not proxied";
	EXPECT_NE(targetModel.GetObjects().Find("shared.p.info"), nullptr) << "mask 7 publishes the info";

	// The proxies are live: a write reaches the source, the source's change comes back through a post.
	ICaptureParam* proxy = Find<ICaptureParam>("shared.p");
	proxy->SetValue(4.0f);
	EXPECT_EQ(param.GetValue(), 4.0f);
	param.SetValue(6.0f);
	EXPECT_EQ(proxy->GetValue(), 4.0f);
	targetInvoker.RunPending();
	EXPECT_EQ(proxy->GetValue(), 6.0f);
	EXPECT_EQ(Find<ICaptureCurve>("shared.c")->GetValue().Evaluate(0.0f), 2.0f);
}

TEST_F(ObjectMTProxiesFixture, AnExposureFiltersByTheFullNameAndDuplicatesFailWithoutStoppingTheRest)
{
	struct Case
	{
		const char* modelName;
		const char* referenced;
		const char* expected;
		const char* absent;
	} cases[] = {
	    {"shared", "shared.c", "shared.c", "shared.p"},
	    {"shared", "shared.t", "shared.t", "shared.c"},
	    {"", "p", "p", "c"},
	    {"", "shared.p", nullptr, "p"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.modelName) + " / " + c.referenced);
		CSkinModel target(nullptr, &targetInvoker, nullptr);
		CSkinModelExposure exposure;
		exposure.AddId(c.referenced);
		sourceModel.SetName(c.modelName);
		EXPECT_TRUE(CreateObjectMTProxies(target, sourceModel, &exposure));
		if (c.expected != nullptr)
		{
			EXPECT_NE(target.GetObjects().Find(c.expected), nullptr);
		}
		EXPECT_EQ(target.GetObjects().Find(c.absent), nullptr);
	}

	CCaptureParam own;
	targetModel.AddCaptureParam("shared.c", &own, 1, 0);
	sourceModel.SetName("shared");
	EXPECT_FALSE(CreateObjectMTProxies(targetModel, sourceModel, nullptr));
	EXPECT_NE(Find<ICaptureParam>("shared.p"), nullptr);
	EXPECT_NE(Find<ICaptureString>("shared.t"), nullptr);
}

// A value the source keeps out of its state (the plug-in's MIDI fields) is not written back through
// its proxy by a skin that makes the proxy persistent; the other proxies follow the skin's state.
TEST_F(ObjectMTProxiesFixture, WhatTheSourceLeavesOutOfItsStateTheTargetLeavesOutToo)
{
	sourceModel.LeaveOutOfState("p");
	EXPECT_TRUE(CreateObjectMTProxies(targetModel, sourceModel, nullptr));
	EXPECT_TRUE(targetModel.MakePersistent("shared.p", false));
	EXPECT_TRUE(targetModel.MakePersistent("shared.c", false));
	param.SetValue(4.0f);
	targetInvoker.RunPending();

	CSkinModel::CState collected;
	targetModel.CollectState(collected);
	ASSERT_EQ(collected.m_Params.size(), 0u);
	ASSERT_EQ(collected.m_Curves.size(), 1u);

	// "shared.c" is not named: it returns to its default through its proxy.
	CSkinModel::CState kept;
	kept.m_Params.emplace_back("shared.p", 9.0f);
	targetModel.ApplyState(kept);
	EXPECT_EQ(param.GetValue(), 4.0f);
	EXPECT_EQ(curve.GetValue().Evaluate(0.0f), curve.GetInfo().GetDefaultFunction().Evaluate(0.0f));
	EXPECT_NE(curve.GetValue().Evaluate(0.0f), 2.0f);
}

template <class I> void AddMember(Pellix::Runtime::CDynamicObject& object, I* member)
{
	object.AddMember(new Pellix::Core::TOwnership<I>(member, Pellix::Core::TOwnership<I>::kBorrowed),
	                 I::GetInterfaceID());
}

TEST_F(ObjectMTProxiesFixture, AnObjectOfSeveralKindsIsProxiedAsTheFirstInSurfaceCurveParameterStringOrder)
{
	// Each object answers two kinds: a read-only one that comes first and a writable one after it.
	Pellix::Runtime::CDynamicObject* surfaceAndCurve = new Pellix::Runtime::CDynamicObject();
	AddMember<IConstCaptureSurface>(*surfaceAndCurve, &surface);
	AddMember<ICaptureCurve>(*surfaceAndCurve, &curve);
	Pellix::Runtime::CDynamicObject* curveAndParam = new Pellix::Runtime::CDynamicObject();
	AddMember<IConstCaptureCurve>(*curveAndParam, &curve);
	AddMember<ICaptureParam>(*curveAndParam, &param);
	Pellix::Runtime::CDynamicObject* paramAndString = new Pellix::Runtime::CDynamicObject();
	AddMember<IConstCaptureParam>(*paramAndString, &param);
	AddMember<ICaptureString>(*paramAndString, &text);
	sourceModel.GetExposedObjects().Add("sc", surfaceAndCurve, 1);
	sourceModel.GetExposedObjects().Add("cp", curveAndParam, 1);
	sourceModel.GetExposedObjects().Add("ps", paramAndString, 1);

	EXPECT_TRUE(CreateObjectMTProxies(targetModel, sourceModel, nullptr));
	EXPECT_NE(Find<IConstCaptureSurface>("shared.sc"), nullptr);
	EXPECT_EQ(Find<ICaptureCurve>("shared.sc"), nullptr);
	EXPECT_NE(Find<IConstCaptureCurve>("shared.cp"), nullptr);
	EXPECT_EQ(Find<IConstCaptureParam>("shared.cp"), nullptr);
	EXPECT_NE(Find<IConstCaptureParam>("shared.ps"), nullptr);
	EXPECT_EQ(Find<ICaptureString>("shared.ps"), nullptr);
}

} // namespace
