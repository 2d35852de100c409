// Cost of drawing the 3-D objects, beside their floors, in an off-screen OSMesa context of 128 × 128:
//   - a continuous colour surface's DrawContent (127 × 127 quads, 128 × 128 evaluations) against a
//     bare loop issuing the same glColor4f and glVertex3f calls from precomputed arrays;
//   - a grid over three continuous axes (66 lines) against a bare loop of the same vertices.
// Both sides of a pair draw the same primitives and wait for them (glFinish), so the ratio is the
// objects' own overhead over the same GL work.

#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DColorSurface.h"
#include "Pellix/DataModel/GUIWidgets/OpenGL/C3DGrid.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Graphics/CHSVColorGradient.h"

#include "Support/AllocationCounter.h"
#include "Support/OSMesaContext.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace
{

using namespace Pellix::DataModel;

struct SColoredVertex
{
	float r, g, b, a;
	float x, y, z;
};

// Sets the feedback cube's projection on the one context of the program, current on the main thread.
struct SContext
{
	SContext()
	{
		glViewport(0, 0, 128, 128);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		glOrtho(-1.0, 2.0, -1.0, 2.0, -2.0, 1.0);
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
		glEnable(GL_DEPTH_TEST);
		glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
	}
};

struct SSurface
{
	SSurface()
	{
		for (Objects::CParamInfo* axis :
		     {&surface.GetInfo().GetXAxisInfo(), &surface.GetInfo().GetYAxisInfo(),
		      &surface.GetInfo().GetZAxisInfo()})
		{
			axis->SetMin(0.0f);
			axis->SetMax(1.0f);
		}
	}

	Objects::CCaptureSurface surface; // z = (x + y) / 2
};

void SurfaceDrawContent(benchmark::State& state)
{
	SContext context;
	SSurface data;
	GUIWidgets::C3DColorSurface object(data.surface);
	object.DrawContent();
	glFinish();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		object.DrawContent();
		glFinish();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(SurfaceDrawContent);

// The surface's calls, computed once: the same mesh, heights and gradient colours in the same order.
std::vector<SColoredVertex> SurfaceCalls(const SSurface& data)
{
	Controls::CSurfaceViewer viewer(data.surface);
	Pellix::Graphics::CHSVColorGradient gradient;
	auto vertex = [&](float x, float y)
	{
		SColoredVertex v{0, 0, 0, 1.0f, x, y, viewer.GetZPosition(x, y, false)};
		const float t = v.z > 1.0f ? 1.0f : (v.z < 0.0f ? 0.0f : v.z);
		gradient.GetFloatColorAt(v.r, v.g, v.b, t);
		return v;
	};
	std::vector<SColoredVertex> calls;
	const float step = 1.0f / 127.0f;
	double xa = 0.0;
	for (int i = 0; i < 127; ++i, xa += step)
	{
		const double xb = xa + step;
		double ya = 0.0;
		for (int j = 0; j < 127; ++j, ya += step)
		{
			const double yb = ya + step;
			calls.push_back(vertex(static_cast<float>(xa), static_cast<float>(ya)));
			calls.push_back(vertex(static_cast<float>(xb), static_cast<float>(ya)));
			calls.push_back(vertex(static_cast<float>(xb), static_cast<float>(yb)));
			calls.push_back(vertex(static_cast<float>(xa), static_cast<float>(yb)));
		}
	}
	return calls;
}

void DrawArrays(const std::vector<SColoredVertex>& calls, GLenum mode)
{
	glBegin(mode);
	for (const SColoredVertex& v : calls)
	{
		glColor4f(v.r, v.g, v.b, v.a);
		glVertex3f(v.x, v.y, v.z);
	}
	glEnd();
}

void FloorSurfaceCalls(benchmark::State& state)
{
	SContext context;
	SSurface data;
	const std::vector<SColoredVertex> calls = SurfaceCalls(data);
	DrawArrays(calls, GL_QUADS);
	glFinish();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		DrawArrays(calls, GL_QUADS);
		glFinish();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(FloorSurfaceCalls);

struct SGrid
{
	SGrid()
	{
		for (Objects::CParamInfo* axis : {&x, &y, &z})
		{
			axis->SetMin(0.0f);
			axis->SetMax(1.0f);
		}
	}

	Objects::CParamInfo x, y, z;
};

void GridDrawContent(benchmark::State& state)
{
	SContext context;
	SGrid data;
	GUIWidgets::C3DGrid grid(data.x, data.y, data.z);
	grid.DrawContent();
	glFinish();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		grid.DrawContent();
		glFinish();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(GridDrawContent);

// One colour, then the 66 lines at 0, 0.1 … 1 in the three planes through the origin.
void FloorGridCalls(benchmark::State& state)
{
	SContext context;
	std::vector<float> vertices;
	for (int axis = 0; axis < 3; ++axis)
		for (int k = 0; k <= 10; ++k)
		{
			const float at = 0.1f * static_cast<float>(k);
			const float lines[4][3] = {{at, 0, 0}, {at, 1, 0}, {at, 0, 0}, {at, 0, 1}};
			for (const auto& point : lines)
				for (int c = 0; c < 3; ++c)
					vertices.push_back(point[(c + 3 - axis) % 3]);
		}
	const float grey = 225 * 0.003921569f;
	auto draw = [&]
	{
		glColor4f(grey, grey, grey, 1.0f);
		glBegin(GL_LINES);
		for (size_t i = 0; i < vertices.size(); i += 3)
			glVertex3f(vertices[i], vertices[i + 1], vertices[i + 2]);
		glEnd();
		glFinish();
	};
	draw();
	for (auto _ : state)
		draw();
}
BENCHMARK(FloorGridCalls);

} // namespace

int main(int argc, char** argv)
{
	// The renderer draws on the calling thread, so that wall and CPU time agree and the ratios do not
	// depend on how busy the machine's other cores are. Set before the renderer starts.
	setenv("LP_NUM_THREADS", "0", 0);
	// The renderer allocates and frees a few megabytes per frame. With the allocator's thresholds left
	// to adapt, whichever benchmark happened to free a large block earlier keeps that memory while the
	// other gives it back to the system and faults it in again every frame; fixed thresholds give both
	// sides of a pair the same heap.
	mallopt(M_MMAP_THRESHOLD, 64 << 20);
	mallopt(M_TRIM_THRESHOLD, 256 << 20);
	PellixTest::COSMesaContext context(128, 128);
	if (!context.MakeCurrent())
		return 1;
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	PellixTest::COSMesaContext::ClearCurrent();
	return 0;
}
