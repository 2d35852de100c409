/*
 * Runs OpenGL off screen for tests and reads back what was drawn. COSMesaContext creates an OSMesa
 * RGBA context with a 24-bit depth buffer, and MakeCurrent binds it to a pixel buffer the object
 * owns. CFeedback needs a context that is current. Its Begin sets a fixed orthographic projection
 * and switches to feedback mode. End returns to rendering and parses the GL_3D_COLOR feedback
 * floats into primitives, which Count then tallies by token.
 */
#include "Support/OSMesaContext.h"

#include <GL/osmesa.h>

#include <cstddef>
#include <utility>

namespace PellixTest
{

// The buffer holds 4 bytes per pixel, with the size computed in size_t: 64 × 64 gives 16384 bytes.
COSMesaContext::COSMesaContext(int width, int height)
    : m_Context(OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr)), m_Width(width), m_Height(height),
      m_Pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
{
}

COSMesaContext::~COSMesaContext()
{
	if (m_Context == nullptr)
		return;
	// Unbinds first when this context is current on the calling thread, so that thread is not left
	// with a destroyed context current.
	if (OSMesaGetCurrentContext() == static_cast<OSMesaContext>(m_Context))
		ClearCurrent();
	OSMesaDestroyContext(static_cast<OSMesaContext>(m_Context));
}

bool COSMesaContext::MakeCurrent()
{
	// Fails without a context; otherwise OSMesa renders into m_Pixels as unsigned bytes.
	return m_Context != nullptr && OSMesaMakeCurrent(static_cast<OSMesaContext>(m_Context), m_Pixels.data(),
	                                                 GL_UNSIGNED_BYTE, m_Width, m_Height) == GL_TRUE;
}

void COSMesaContext::ClearCurrent()
{
	OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
}

bool COSMesaContext::IsAnyCurrent()
{
	return OSMesaGetCurrentContext() != nullptr;
}

CFeedback::CFeedback(int capacity) : m_Buffer(static_cast<size_t>(capacity)) {}

void CFeedback::Begin(int width, int height)
{
	m_Width = width;
	m_Height = height;
	m_Primitives.clear();
	glViewport(0, 0, width, height);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	// Eye z from −1 (far) to 2 (near): the model-view is the identity, so object z in [−1, 2].
	glOrtho(-1.0, 2.0, -1.0, 2.0, -2.0, 1.0);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	glFeedbackBuffer(static_cast<GLsizei>(m_Buffer.size()), GL_3D_COLOR, m_Buffer.data());
	glRenderMode(GL_FEEDBACK);
}

bool CFeedback::End()
{
	// Gives the number of feedback floats written, or a negative value when the buffer overflowed.
	const GLint count = glRenderMode(GL_RENDER);
	if (count < 0)
		return false;
	const float* at = m_Buffer.data();
	const float* end = at + count;
	auto readVertex = [&](SFeedbackVertex& v)
	{
		// Window coordinates back to the [−1, 2] cube; depth 0 is z = 2 and depth 1 is z = −1.
		v.x = at[0] * 3.0f / static_cast<float>(m_Width) - 1.0f;
		v.y = at[1] * 3.0f / static_cast<float>(m_Height) - 1.0f;
		v.z = 2.0f - 3.0f * at[2];
		v.r = at[3];
		v.g = at[4];
		v.b = at[5];
		v.a = at[6];
		at += 7;
	};
	while (at < end)
	{
		const int token = static_cast<int>(*at++);
		int vertices = 0;
		switch (token)
		{
		case GL_POINT_TOKEN:
		case GL_BITMAP_TOKEN:
		case GL_DRAW_PIXEL_TOKEN:
		case GL_COPY_PIXEL_TOKEN:
			vertices = 1;
			break;
		case GL_LINE_TOKEN:
		case GL_LINE_RESET_TOKEN:
			vertices = 2;
			break;
		case GL_POLYGON_TOKEN:
			// A polygon token is followed by its vertex count.
			vertices = static_cast<int>(*at++);
			break;
		case GL_PASS_THROUGH_TOKEN:
			// A pass-through token carries one value, which is skipped.
			++at;
			continue;
		default:
			return false;
		}
		// Each GL_3D_COLOR vertex takes 7 floats; a count running past the written data fails.
		if (vertices < 0 || end - at < static_cast<ptrdiff_t>(vertices) * 7)
			return false;
		SFeedbackPrimitive primitive;
		// Line resets are stored as lines, so Count(GL_LINE_TOKEN) includes them.
		primitive.token = token == GL_LINE_RESET_TOKEN ? GL_LINE_TOKEN : token;
		primitive.vertices.resize(static_cast<size_t>(vertices));
		for (SFeedbackVertex& v : primitive.vertices)
			readVertex(v);
		m_Primitives.push_back(std::move(primitive));
	}
	return true;
}

int CFeedback::Count(int token) const
{
	int count = 0;
	for (const SFeedbackPrimitive& primitive : m_Primitives)
		count += primitive.token == token ? 1 : 0;
	return count;
}

} // namespace PellixTest
