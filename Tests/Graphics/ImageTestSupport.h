// Shared by the image, painter and region tests: a fixture that checks every stand-in object made
// during a test is gone at its end, images made from pixel rows (Support/TestImages.h), and a surface
// that logs the calls painters make on it.
#pragma once

#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CImage.h"
#include "Platform/Pellix/Graphics/CDrawSurface.h"
#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreGraphics/CGContext.h"

#include "Support/TestImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace PellixTest
{

class CImageObjectsTest : public ::testing::Test
{
protected:
	void SetUp() override { m_LiveObjects = StandIn::CoreFoundation::GetLiveObjectCount(); }
	void TearDown() override
	{
		EXPECT_EQ(m_LiveObjects, StandIn::CoreFoundation::GetLiveObjectCount())
		    << "stand-in objects left alive";
	}

private:
	long m_LiveObjects = 0;
};

// Logs the drawing calls painters make, one line each, as "Name a,b c,d ..."; everything else is the
// platform surface over a recording context of 1000 × 1000 (so the clip is that rectangle).
class CLoggingSurface : public Pellix::Graphics::CDrawSurface
{
public:
	CLoggingSurface() : CDrawSurface(CGRecordingContextCreate(1000, 1000)) {}

	std::string Take()
	{
		std::string log;
		log.swap(m_Log);
		return log;
	}

	void SetPenColor(const Pellix::Graphics::CColor& c) override { Add("SetPenColor", {c.r, c.g, c.b}); }
	void SetPenStyle(int style) override { Add("SetPenStyle", {style}); }
	void SetTransparentTextBackground(bool on) override { Add("SetTransparentTextBackground", {on ? 1 : 0}); }
	void SetFillColor(const Pellix::Graphics::CColor& c) override { Add("SetFillColor", {c.r, c.g, c.b}); }
	void DrawRectangle(const Pellix::Core::C2DRectangle& r) override
	{
		Add("DrawRectangle", {r.x, r.y, r.width, r.height});
	}
	void FillRectangle(const Pellix::Core::C2DRectangle& r) override
	{
		Add("FillRectangle", {r.x, r.y, r.width, r.height});
	}
	void DrawImage(const Pellix::Graphics::IImage&, const Pellix::Core::C2DPoint& s,
	               const Pellix::Core::C2DPoint& d, const Pellix::Core::C2DPoint& n) override
	{
		Add("DrawImage", {s.x, s.y, n.x, n.y, d.x, d.y});
	}
	void DrawImageWithAlpha(const Pellix::Graphics::IImage&, const Pellix::Core::C2DPoint& s,
	                        const Pellix::Core::C2DPoint& d, const Pellix::Core::C2DPoint& n,
	                        unsigned char a) override
	{
		Add("DrawImageWithAlpha", {s.x, s.y, n.x, n.y, d.x, d.y, a});
	}
	void DrawImageStretched(const Pellix::Graphics::IImage&, const Pellix::Core::C2DRectangle& s,
	                        const Pellix::Core::C2DRectangle& d) override
	{
		Add("DrawImageStretched", {s.x, s.y, s.width, s.height, d.x, d.y, d.width, d.height});
	}
	void DrawBitmap(const Pellix::Graphics::IBitmap&, const Pellix::Core::C2DPoint& s,
	                const Pellix::Core::C2DPoint& d, const Pellix::Core::C2DPoint& n) override
	{
		Add("DrawBitmap", {s.x, s.y, n.x, n.y, d.x, d.y});
	}
	void DrawBitmapWithAlpha(const Pellix::Graphics::IBitmap&, const Pellix::Core::C2DPoint& s,
	                         const Pellix::Core::C2DPoint& d, const Pellix::Core::C2DPoint& n,
	                         unsigned char a) override
	{
		Add("DrawBitmapWithAlpha", {s.x, s.y, n.x, n.y, d.x, d.y, a});
	}

private:
	void Add(const char* name, std::initializer_list<int> numbers)
	{
		if (!m_Log.empty())
			m_Log += '\n';
		m_Log += name;
		for (int n : numbers)
			m_Log += ' ' + std::to_string(n);
	}

	std::string m_Log;
};

} // namespace PellixTest
