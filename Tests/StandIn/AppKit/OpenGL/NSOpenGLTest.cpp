#include "StandIn/AppKit/OpenGL/NSOpenGL.h"
#include "StandIn/AppKit/OpenGL/Testing.h"
#include "StandIn/CoreGraphics/CGWindowContext.h"
#include "Support/AppKitTest.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <string>
#include <vector>

namespace
{

using PellixTest::Sel;
// The expected value of window pixels the OpenGL flush must leave alone, in the same 32-bit form
// that CGWindowContextGetPixels returns.
constexpr uint32_t kBackground = 0xFFECECEC;
namespace Testing = StandIn::AppKit::Testing;

class NSOpenGL : public PellixTest::CAppKitTest
{
protected:
	NSOpenGL() { Testing::GL::Reset(); }
	// Releases the context NewContext stored (m_Context is still nullptr if no test called it),
	// then resets Testing::GL again so settings such as SetAvailable(false) do not reach the next
	// test.
	~NSOpenGL() override
	{
		CFRelease(m_Context);
		Testing::GL::Reset();
	}

	// alloc followed by initWithAttributes:, so a non-nil result is a reference the caller must
	// CFRelease; the tests expect nil whenever the list is refused.
	static id NewFormat(const NSOpenGLPixelFormatAttribute* attributes)
	{
		return msg<id>(msg<id>(objc_getClass("NSOpenGLPixelFormat"), Sel("alloc")),
		               Sel("initWithAttributes:"), attributes);
	}

	// A context of a plain double-buffered format, released with the test.
	id NewContext()
	{
		// A zero ends the list, and 24 is the value that goes with NSOpenGLPFADepthSize, so three
		// entries come before the terminator.
		const NSOpenGLPixelFormatAttribute attributes[] = {NSOpenGLPFADoubleBuffer, NSOpenGLPFADepthSize, 24,
		                                                   0};
		id format = NewFormat(attributes);
		m_Context = msg<id>(msg<id>(objc_getClass("NSOpenGLContext"), Sel("alloc")),
		                    Sel("initWithFormat:shareContext:"), format, static_cast<id>(nullptr));
		// The test drops its own reference to the format once the context has been created from
		// it.
		CFRelease(format);
		return m_Context;
	}

	static id Current() { return msg<id>(objc_getClass("NSOpenGLContext"), Sel("currentContext")); }
	static void ClearCurrent() { msg<void>(objc_getClass("NSOpenGLContext"), Sel("clearCurrentContext")); }

	// The size of the buffer the current context renders into.
	static std::pair<GLint, GLint> BufferSize()
	{
		GLint width = 0, height = 0, format = 0;
		void* buffer = nullptr;
		// OSMesa reports the buffer of whichever OSMesa context is current, so this only means
		// something after makeCurrentContext; the format and pointer outputs are thrown away.
		OSMesaGetColorBuffer(OSMesaGetCurrentContext(), &width, &height, &format, &buffer);
		return {width, height};
	}

	id m_Context = nullptr;
};

TEST_F(NSOpenGL, AttributeListsAreRecordedAndRefusedWhenCutShortTooLongOrAskingTooMuch)
{
	std::vector<NSOpenGLPixelFormatAttribute> tooLong(kNSOpenGLMaxAttributes, NSOpenGLPFADoubleBuffer);
	tooLong.push_back(0);
	const struct
	{
		const char* name;
		std::vector<NSOpenGLPixelFormatAttribute> list;
		int supported;
		bool available;
		bool made;
	} cases[] = {{"plain", {73, 5, 12, 32, 0}, 4, true, true},
	             {"as many samples as there are", {55, 1, 56, 4, 0}, 4, true, true},
	             {"more samples than there are", {55, 1, 56, 8, 0}, 4, true, false},
	             {"any samples without multisampling", {56, 2, 0}, 0, true, false},
	             {"a value cut short by the end", {5, 56, 0}, 4, true, false},
	             {"longer than any list read", tooLong, 4, true, false},
	             {"not available", {5, 0}, 4, false, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		Testing::GL::Reset();
		Testing::GL::SetSupportedSamples(c.supported);
		Testing::GL::SetAvailable(c.available);
		id format = NewFormat(c.list.data());
		EXPECT_EQ(format != nullptr, c.made);
		CFRelease(format);
		// Even a refused list is recorded, up to and including its terminator but never past
		// kNSOpenGLMaxAttributes entries. For "plain" all five values are expected, terminator
		// included; for tooLong only the first kNSOpenGLMaxAttributes are expected, which leaves
		// out the terminator.
		const size_t recorded = std::min<size_t>(c.list.size(), kNSOpenGLMaxAttributes);
		EXPECT_EQ(Testing::GL::AttributeLists(),
		          (std::vector<std::vector<uint32_t>>{{c.list.begin(), c.list.begin() + recorded}}));
	}
	// A null list gives nil.
	EXPECT_EQ(NewFormat(nullptr), nullptr);
}

TEST_F(NSOpenGL, AContextWithoutAViewRendersIntoOnePixelAndIsCurrentOnlyWhenMadeSo)
{
	id context = NewContext();
	ASSERT_NE(context, nullptr);
	// Creating a context does not make it current.
	EXPECT_EQ(Current(), nullptr);
	msg<void>(context, Sel("makeCurrentContext"));
	EXPECT_EQ(Current(), context);
	ASSERT_NE(OSMesaGetCurrentContext(), nullptr);
	EXPECT_NE(glGetString(GL_VENDOR), nullptr);
	EXPECT_EQ(BufferSize(), std::make_pair(1, 1));
	ClearCurrent();
	// clearCurrentContext also unbinds the OSMesa context, not only the value that currentContext
	// reports.
	EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
	EXPECT_EQ(Current(), nullptr);
	EXPECT_EQ(msg<id>(context, Sel("view")), nullptr);

	// With availability off, asking for a context (here from a nil format) and for a format from a
	// list holding only the terminator both give nil.
	Testing::GL::SetAvailable(false);
	const NSOpenGLPixelFormatAttribute attributes[] = {0};
	EXPECT_EQ(msg<id>(msg<id>(objc_getClass("NSOpenGLContext"), Sel("alloc")),
	                  Sel("initWithFormat:shareContext:"), static_cast<id>(nullptr),
	                  static_cast<id>(nullptr)),
	          nullptr);
	EXPECT_EQ(NewFormat(attributes), nullptr);
}

TEST_F(NSOpenGL, TheBufferFollowsTheViewsBoundsWithinOnePixelAndTheLargestSide)
{
	id window = NewWindow(NSMakeRect(0, 0, 40, 30));
	id context = NewContext();
	// A side of 2.5 gives 3, a 0x0 view still gets the 1x1 minimum, and a 5000-wide view is held
	// to kNSOpenGLMaxBufferSide.
	const struct
	{
		double width, height;
		std::pair<GLint, GLint> buffer;
	} cases[] = {{3, 5, {3, 5}}, {0, 0, {1, 1}}, {2.5, 7, {3, 7}}, {5000, 2, {kNSOpenGLMaxBufferSide, 2}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
		// Each pass adds a fresh view at (1, 1) and removes it at the end, so setView: moves the
		// same context from one view to the next.
		id view = NewView(ContentView(window), NSMakeRect(1, 1, c.width, c.height));
		msg<void>(context, Sel("setView:"), view);
		EXPECT_EQ(msg<id>(context, Sel("view")), view);
		msg<void>(context, Sel("makeCurrentContext"));
		EXPECT_EQ(BufferSize(), c.buffer);
		// A new size reaches the buffer at the next update, while current too.
		msg<void>(view, Sel("setFrameSize:"), NSSize{4, 4});
		msg<void>(context, Sel("update"));
		EXPECT_EQ(BufferSize(), std::make_pair(4, 4));
		ClearCurrent();
		msg<void>(view, Sel("removeFromSuperview"));
	}
	// The context keeps its view until it lets go of it.
	msg<void>(context, Sel("clearDrawable"));
	EXPECT_EQ(msg<id>(context, Sel("view")), nullptr);
	msg<void>(context, Sel("makeCurrentContext"));
	// Without a drawable the context is back to the 1x1 buffer it had with no view.
	EXPECT_EQ(BufferSize(), std::make_pair(1, 1));
	ClearCurrent();
}

TEST_F(NSOpenGL, FlushingCopiesTheBottomUpBufferPremultipliedIntoTheViewsAreaOnly)
{
	id window = NewWindow(NSMakeRect(0, 0, 40, 30));
	// Unflipped, at 10 from the left and 10 from the bottom: top-left pixel (10, 17) of the content.
	id view = NewView(ContentView(window), NSMakeRect(10, 10, 4, 3));
	Testing::GetPixel(window, 0, 0);
	id context = NewContext();
	msg<void>(context, Sel("setView:"), view);
	msg<void>(context, Sel("makeCurrentContext"));
	// The bottom row red, the middle row half-transparent orange, the top row green.
	glEnable(GL_SCISSOR_TEST);
	const struct
	{
		int row;
		float rgba[4];
	} rows[] = {{0, {1, 0, 0, 1}}, {1, {1, 0.5f, 0, 0.5f}}, {2, {0, 1, 0, 1}}};
	for (const auto& r : rows)
	{
		// The scissor keeps each glClear to a single row of the 4x3 buffer, and row 0 is the
		// bottom row in OpenGL's coordinates.
		glScissor(0, r.row, 4, 1);
		glClearColor(r.rgba[0], r.rgba[1], r.rgba[2], r.rgba[3]);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	msg<void>(context, Sel("flushBuffer"));
	unsigned char drawn[3][4][4];
	// The buffer is read back after the flush as drawn[row][x][channel], bottom row first, so the
	// expectations use the values OpenGL actually stored, including how it rounded the 0.5
	// components.
	glReadPixels(0, 0, 4, 3, GL_RGBA, GL_UNSIGNED_BYTE, drawn);
	ClearCurrent();

	CGContextHandle backing = msg<CGContextHandle>(
	    msg<id>(objc_getClass("NSGraphicsContext"), Sel("graphicsContextWithWindow:"), window),
	    Sel("graphicsPort"));
	size_t bytesPerRow = 0;
	// bytesPerRow may be more than four bytes times the width, so at() divides it by 4 to step
	// whole 32-bit pixels per row.
	const uint32_t* pixels = CGWindowContextGetPixels(backing, &bytesPerRow);
	ASSERT_NE(pixels, nullptr);
	const auto at = [&](int x, int y) { return pixels[y * (bytesPerRow / 4) + x]; };
	// The view's top-left content pixel is (10, 17), so OpenGL row 0, the bottom row, lands at y =
	// 19 and row 2 at y = 17; the flush turns the bottom-up buffer over.
	for (int row = 0; row < 3; ++row)
	{
		SCOPED_TRACE(row);
		const unsigned char* p = drawn[row][0];
		const uint32_t a = p[3];
		// Rounded to the nearest value: if the orange row's alpha reads back as 128, its green of
		// 128 becomes (128 * 128 + 127) / 255 = 64. The expected pixel packs alpha, red, green and
		// blue from the high byte down.
		const auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
		const uint32_t expected =
		    a << 24 | premultiplied(p[0]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[2]);
		for (int x = 10; x < 14; ++x)
			EXPECT_EQ(at(x, 19 - row), expected);
		// Columns 9 and 14 sit just outside the view's columns 10 to 13 and must keep the
		// background.
		EXPECT_EQ(at(9, 19 - row), kBackground);
		EXPECT_EQ(at(14, 19 - row), kBackground);
	}
	// Rows 16 and 20 lie just above and just below the view's rows 17 to 19.
	EXPECT_EQ(at(10, 16), kBackground);
	EXPECT_EQ(at(10, 20), kBackground);
	// GetPixel is compared as 0xRRGGBB: the top row (y 17) is green and the bottom row (y 19) is
	// red.
	EXPECT_EQ(Testing::GetPixel(window, 10, 17), 0x00FF00u);
	EXPECT_EQ(Testing::GetPixel(window, 13, 19), 0xFF0000u);
}

} // namespace
