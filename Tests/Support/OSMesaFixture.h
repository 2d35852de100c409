// The fixture of the 3-D tests: one small OSMesa context per test suite, current during each test and
// released after it, with a feedback reader over the [−1, 2] cube.
#pragma once

#include "Support/OSMesaContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace PellixTest
{

class COSMesaTest : public ::testing::Test
{
protected:
	static constexpr int kSize = 64;

	static void SetUpTestSuite() { s_Context = new COSMesaContext(kSize, kSize); }
	static void TearDownTestSuite()
	{
		delete s_Context;
		s_Context = nullptr;
	}
	void SetUp() override
	{
		ASSERT_TRUE(s_Context->MakeCurrent());
		glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
	}
	void TearDown() override { COSMesaContext::ClearCurrent(); }

	// The primitives that draw sends through OpenGL; fails the test when the buffer overflows.
	template <class TDraw> const std::vector<SFeedbackPrimitive>& Capture(const TDraw& draw)
	{
		m_Feedback.Begin(kSize, kSize);
		draw();
		EXPECT_TRUE(m_Feedback.End()) << "feedback overflow";
		return m_Feedback.GetPrimitives();
	}
	int Count(int token) const { return m_Feedback.Count(token); }

	static inline COSMesaContext* s_Context = nullptr;

private:
	CFeedback m_Feedback;
};

} // namespace PellixTest
