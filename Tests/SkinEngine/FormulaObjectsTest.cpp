/*
 * Exercises data model objects driven by formulas. CFormulaParam is built from a compiled constant
 * formula, and CFormulaCurve from a compiled function formula. Sources are bound by name with
 * ConnectParameter; each binding, and each later change of a bound source, recomputes the value
 * and raises the value-changed event. Capture start and end events from all sources are merged
 * into one gesture, counted by GetCaptureCount. Disconnect drops every binding without notifying,
 * after which names can be bound again.
 */
#include "DataModel/Objects/ScopedListener.h"
#include "Support/EventRecorder.h"

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/TParametrizedCaptureObject.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Pellix;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CFormulaCurve;
using DataModel::Objects::CFormulaParam;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

namespace
{
// The range -100..100 covers every value the tests write to a source.
std::unique_ptr<CCaptureParam> MakeParam(float value)
{
	auto param = std::make_unique<CCaptureParam>();
	param->GetParamInfo().SetMin(-100.0f);
	param->GetParamInfo().SetMax(100.0f);
	param->SetValue(value);
	return param;
}

// EXPECT_NE only reports a failed compile; the object is still built from whatever the compiler
// returned.
std::unique_ptr<CFormulaParam> MakeFormulaParam(const char* text)
{
	auto* formula = CompileParametrizedConstantFormula(text);
	EXPECT_NE(formula, nullptr) << text;
	return std::make_unique<CFormulaParam>(formula);
}
} // namespace

TEST(FormulaObjects, EachBindingNotifiesOnceInBindingOrderAndEveryChangeOfASourceIsPassedOn)
{
	auto gain = MakeParam(3.0f);
	auto offset = MakeParam(1.0f);
	auto formula = MakeFormulaParam("gain*2 + offset + gain");
	// The info's range does not limit the result.
	formula->GetParamInfo().SetMax(1.0f);
	EXPECT_EQ(formula->GetValue(), 0.0f);

	CEventRecorder log;
	CScopedListener changed(formula->GetValueChangedEvent(), [&] { log.Record("V", formula->GetValue()); });
	formula->ConnectParameter("gain", *gain);
	formula->ConnectParameter("offset", *offset);
	// Each binding recomputes. With gain 3 bound and offset not yet bound, 3*2 + 0 + 3 = 9;
	// binding offset 1 then gives 10.
	EXPECT_EQ(log.TakeLog(), "V9, V10");

	offset->SetValue(-4.0f);
	gain->SetValue(0.5f);
	// offset -4 gives 3*2 - 4 + 3 = 5; then gain 0.5 gives 0.5*2 - 4 + 0.5 = -2.5.
	EXPECT_EQ(log.TakeLog(), "V5, V-2.5");

	// A second binding of a name replaces the first.
	auto other = MakeParam(10.0f);
	formula->ConnectParameter("gain", *other);
	// The old source no longer drives the formula, so the single V26 entry comes from the
	// rebinding itself: 10*2 - 4 + 10 = 26.
	gain->SetValue(7.0f);
	EXPECT_EQ(log.TakeLog(), "V26");

	// Disconnected, the object keeps its last value and follows nothing.
	formula->Disconnect();
	other->SetValue(1.0f);
	offset->SetValue(0.0f);
	EXPECT_EQ(log.TakeLog(), "");
	EXPECT_EQ(formula->GetValue(), 26.0f);

	// A name can be bound again afterwards.
	formula->ConnectParameter("offset", *offset);
	// Only offset, now 0, is bound again, while gain keeps the 10 it held at disconnection, giving
	// 10*2 + 0 + 10 = 30.
	EXPECT_EQ(log.TakeLog(), "V30");
}

TEST(FormulaObjects, GesturesOfAllSourcesMakeOneGestureThatDisconnectEndsSilently)
{
	auto a = MakeParam(1.0f);
	auto b = MakeParam(2.0f);
	auto formula = MakeFormulaParam("a + b");
	formula->ConnectParameter("a", *a);
	formula->ConnectParameter("b", *b);

	CEventRecorder log;
	CScopedListener started(formula->GetCaptureStartedEvent(), log, "S");
	CScopedListener ended(formula->GetCaptureEndedEvent(), log, "E");
	a->StartCapture();
	b->StartCapture();
	EXPECT_FALSE(formula->IsCapturing());
	a->StopCapture();
	b->StopCapture();
	// Two overlapping source gestures log a single S at the first start and a single E at the last
	// stop.
	EXPECT_EQ(log.TakeLog(), "S, E");

	// Disconnecting during a gesture notifies no end.
	b->StartCapture();
	EXPECT_EQ(log.TakeLog(), "S");
	formula->Disconnect();
	// Disconnect resets the count to 0 without raising the ended event, so b's later stop is no
	// longer heard.
	EXPECT_EQ(formula->GetCaptureCount(), 0);
	b->StopCapture();
	EXPECT_EQ(log.TakeLog(), "");

	// An end without a start takes the count below 0; the start that brings it back says nothing.
	formula->ConnectParameter("a", *a);
	// Raises a bare ended event on a, with no matching start, through the INotify side of its
	// event provider.
	dynamic_cast<Core::INotify&>(a->GetCaptureEndedEvent()).Notify();
	EXPECT_EQ(formula->GetCaptureCount(), -1);
	a->StartCapture();
	EXPECT_EQ(formula->GetCaptureCount(), 0);
	EXPECT_EQ(log.TakeLog(), "");
	formula->Disconnect();
}

TEST(FormulaObjects, AFormulaCurveEvaluatesTheCloneTakenAtTheSourcesLastNotification)
{
	CCaptureCurve shape;
	auto k = MakeParam(3.0f);
	// Compiles a function of x that calls the curve bound as shape at x and scales the result by
	// k.
	auto* compiled = CompileParametrizedFunctionFormula("shape(x) * k", "x");
	ASSERT_NE(compiled, nullptr);
	CFormulaCurve curve(compiled);
	// Before any binding the function parameter must still evaluate.
	const float unbound = curve.GetValue().Evaluate(2.0f);
	EXPECT_FALSE(std::isnan(unbound));

	shape.SetValue(Math::CConstantFunction(2.0f));
	curve.ConnectParameter("shape", shape);
	curve.ConnectParameter("k", *k);
	// shape is the constant 2 and k is 3, so any x gives 2*3 = 6.
	EXPECT_EQ(curve.GetValue().Evaluate(5.0f), 6.0f);
	shape.SetValue(Math::CConstantFunction(4.0f));
	// The new constant reaches the curve through shape's notification, giving 4*3 = 12 without
	// rebinding.
	EXPECT_EQ(curve.GetValue().Evaluate(5.0f), 12.0f);
}
