// Drawing contexts of the stand-in: the graphics state (transform, clip, colours, alpha,
// anti-aliasing) with its save stack, the optional call log, and the state calls of the C interface.
// Bitmap contexts (CGBitmapContext.h) add pixel memory; the drawing calls are in CGDrawing.h.
#pragma once

#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/CoreGraphics/CGCallRecorder.h"
#include "StandIn/CoreGraphics/CGGeometry.h"
#include "StandIn/CoreGraphics/CGHandles.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
namespace CoreGraphics
{

class CCGPixelBacking;

// What SaveGState saves. The device space has its origin at the bottom-left corner of the context and
// y growing upwards; the transform maps user space into it.
struct SCGState
{
	CGDTransform ctm;
	// Bounding box of the clip in device space; clips are rectangles, so it is the clip itself as long
	// as the transform only scales and translates.
	CGDRect clip;
	double fill[4] = {0.0, 0.0, 0.0, 1.0};
	double stroke[4] = {0.0, 0.0, 0.0, 1.0};
	double alpha = 1.0;
	bool antialias = true;
};

// The pixel layout of a bitmap context; all zero for a context without pixel memory.
struct SCGBitmapLayout
{
	void* data = nullptr;
	size_t bytesPerRow = 0;
	size_t bitsPerComponent = 0;
	size_t bitsPerPixel = 0;
	uint32_t bitmapInfo = 0;
};

class CCGContext : public CoreFoundation::CCFObject
{
public:
	// A context of the given device size; without a backing it draws nothing (a recording context).
	CCGContext(int width, int height);
	~CCGContext() override;

	int GetWidth() const { return m_Width; }
	int GetHeight() const { return m_Height; }
	const SCGBitmapLayout& GetLayout() const { return m_Layout; }
	// Null for a context without pixel memory.
	CCGPixelBacking* GetBacking() const { return m_Backing.get(); }
	void SetPixels(const SCGBitmapLayout& layout, std::unique_ptr<CCGPixelBacking> backing);

	SCGState& GetState() { return m_States.back(); }
	const SCGState& GetState() const { return m_States.back(); }
	void SaveState() { m_States.push_back(m_States.back()); }
	// False when nothing was saved; the state is then left as it is.
	bool RestoreState()
	{
		if (m_States.size() < 2)
			return false;
		m_States.pop_back();
		return true;
	}

	CGDTransform& GetTextMatrix() { return m_TextMatrix; }

	void SetRecording(bool on);
	// Null while the context does not record.
	CCGCallRecorder* GetRecorder() { return m_Recorder.get(); }

private:
	int m_Width;
	int m_Height;
	SCGBitmapLayout m_Layout;
	std::unique_ptr<CCGPixelBacking> m_Backing;
	// The saved states, then the current one (never empty): a restore copies nothing, and once the
	// stack has grown, a save allocates nothing.
	std::vector<SCGState> m_States;
	CGDTransform m_TextMatrix;
	std::unique_ptr<CCGCallRecorder> m_Recorder;
};

} // namespace CoreGraphics
} // namespace StandIn

// A context without pixel memory of the given size (sides below 0 count as 0): it keeps the state
// and, once recording, logs every call; tests use it to watch what a surface asks of a context.
CGContextHandle CGRecordingContextCreate(int width, int height);
// The value as a context when it is one, otherwise null.
CGContextHandle CGAsContext(CFTypeHandle value);
CGContextHandle CGContextRetain(CGContextHandle context);
void CGContextRelease(CGContextHandle context);

// Starts (and empties) or stops the call log of the context.
void CGContextSetRecording(CGContextHandle context, bool on);
// The calls logged since the last take (format in CGCallRecorder.h); empty when not recording.
std::string CGContextTakeRecording(CGContextHandle context);

// Every call below ignores a null context; the queries then answer the identity or an empty box.
// Saving, restoring, translating and scaling are inline: every image draw is wrapped in them, and
// inline they cost little beside the draw.
inline void CGContextSaveGState(CGContextHandle context)
{
	if (context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("SaveGState");
	context->SaveState();
}
// Without a saved state nothing changes.
inline void CGContextRestoreGState(CGContextHandle context)
{
	if (context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("RestoreGState");
	context->RestoreState();
}
inline void CGContextTranslateCTM(CGContextHandle context, double tx, double ty)
{
	if (context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("TranslateCTM", {tx, ty});
	CGDTransform translation;
	translation.tx = tx;
	translation.ty = ty;
	CGDTransform& ctm = context->GetState().ctm;
	ctm = CGDTransformConcat(translation, ctm);
}
inline void CGContextScaleCTM(CGContextHandle context, double sx, double sy)
{
	if (context == nullptr)
		return;
	if (StandIn::CoreGraphics::CCGCallRecorder* recorder = context->GetRecorder())
		recorder->Add("ScaleCTM", {sx, sy});
	CGDTransform scale;
	scale.a = sx;
	scale.d = sy;
	CGDTransform& ctm = context->GetState().ctm;
	ctm = CGDTransformConcat(scale, ctm);
}
CGDTransform CGContextGetCTM(CGContextHandle context);
void CGContextSetTextMatrix(CGContextHandle context, const CGDTransform& matrix);
CGDTransform CGContextGetTextMatrix(CGContextHandle context);
// Components are limited to 0..1; a component that is not a number counts as 0.
void CGContextSetRGBStrokeColor(CGContextHandle context, double red, double green, double blue, double alpha);
void CGContextSetRGBFillColor(CGContextHandle context, double red, double green, double blue, double alpha);
// Weights everything drawn afterwards; limited to 0..1.
void CGContextSetAlpha(CGContextHandle context, double alpha);
void CGContextSetShouldAntialias(CGContextHandle context, bool antialias);
// Intersects the clip with the rectangle in user space. A rectangle that is not finite empties it.
void CGContextClipToRect(CGContextHandle context, const CGDRect& rect);
// The clip's bounding box in user space; an empty box when the clip is empty or the transform cannot
// be inverted.
CGDRect CGContextGetClipBoundingBox(CGContextHandle context);
