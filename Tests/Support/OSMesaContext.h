// An off-screen OpenGL context for tests and benchmarks of the 3-D code: OSMesa rendering into a small
// RGBA buffer of its own, made current on the calling thread, and a reader of GL feedback that turns
// what the code drew back into object coordinates.
#pragma once

#include <memory>
#include <vector>

namespace PellixTest
{

class COSMesaContext
{
public:
	// width × height pixels with a depth buffer; keep them small (128 × 128 at most).
	COSMesaContext(int width, int height);
	COSMesaContext(const COSMesaContext&) = delete;
	COSMesaContext& operator=(const COSMesaContext&) = delete;
	~COSMesaContext();

	bool IsValid() const { return m_Context != nullptr; }
	bool MakeCurrent();
	// Leaves no context current on this thread.
	static void ClearCurrent();
	static bool IsAnyCurrent();

	int GetWidth() const { return m_Width; }
	int GetHeight() const { return m_Height; }

private:
	void* m_Context;
	int m_Width;
	int m_Height;
	std::vector<unsigned char> m_Pixels;
};

// One vertex read back, in object coordinates under the projection that CFeedback sets, with its
// colour.
struct SFeedbackVertex
{
	float x, y, z;
	float r, g, b, a;
};

// A primitive as OpenGL reports it after clipping: GL_POINT_TOKEN, GL_LINE_TOKEN (also for a
// GL_LINE_RESET_TOKEN) or GL_POLYGON_TOKEN. Quads arrive as polygons, polygons drawn in GL_LINE mode
// as lines.
struct SFeedbackPrimitive
{
	int token;
	std::vector<SFeedbackVertex> vertices;
};

// Records the primitives drawn between Begin and End in GL_3D_COLOR feedback, with an identity
// model-view and an orthographic projection over [−1, 2] on every axis, so that a vertex inside that
// cube comes back where it was drawn. Needs a current context.
class CFeedback
{
public:
	// Room for this many floats of feedback.
	explicit CFeedback(int capacity = 1 << 20);

	// Sets the viewport, the projection and an identity model-view, and enters feedback mode.
	void Begin(int width, int height);
	// Back to rendering; false when the buffer overflowed.
	bool End();

	const std::vector<SFeedbackPrimitive>& GetPrimitives() const { return m_Primitives; }
	int Count(int token) const;

private:
	std::vector<float> m_Buffer;
	std::vector<SFeedbackPrimitive> m_Primitives;
	int m_Width = 1;
	int m_Height = 1;
};

} // namespace PellixTest
