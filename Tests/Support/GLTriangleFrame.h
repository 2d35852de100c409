// The frame the OpenGL view's tests and benchmark draw: fixed-function OpenGL over [−1, 1]² filling the
// viewport, a clear colour and a red triangle over the middle (its bottom edge at −0.8, its apex at 0.8),
// so that the centre pixel is red and the corners keep the clear colour. Needs a current context.
#pragma once

#include <GL/gl.h>

#include <algorithm>

namespace PellixTest
{

inline void SetUpTriangleFrame(int width, int height)
{
	glViewport(0, 0, std::max(width, 1), std::max(height, 1));
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
}

inline void PaintTriangleFrame(float red, float green, float blue)
{
	glClearColor(red, green, blue, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glColor3f(1.0f, 0.0f, 0.0f);
	glBegin(GL_TRIANGLES);
	glVertex2f(-0.8f, -0.8f);
	glVertex2f(0.8f, -0.8f);
	glVertex2f(0.0f, 0.8f);
	glEnd();
}

} // namespace PellixTest
