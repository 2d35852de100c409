// The surface colour map: a display widget that paints a model surface z = f(x, y) as a picture in
// which each point is coloured by its Z position, through an HSV gradient from a low to a high
// colour, over the part of the surface its viewer's zoomed X and Y axes select.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CSurfaceViewer.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/CHSVColorGradient.h"

#include <vector>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Samples the surface into a pixel buffer, one sample per pixel times the sample rate (or one per
// step of a stepped axis), and draws the buffer stretched over the widget. The buffer is kept from
// one draw to the next and only grows. Opaque, hit everywhere.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase
{
public:
	// The viewer is not owned and must outlive the drawer.
	explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer& viewer);
	~CGUISurfaceColorMapDrawer() override;

	// The settings take effect at the next repaint: each notifies the settings event on a change only,
	// and nothing repaints on it.
	// The colour of Z position 0.
	void SetLowColor(const Graphics::CColor& color);
	// The colour of Z position 1.
	void SetHighColor(const Graphics::CColor& color);
	// Samples per pixel along continuous axes; a negative or non-finite rate counts as 0.
	void SetSampleRate(float rate);
	// Kept for the skin; the drawing does not depend on it.
	void SetAntiAlias(bool antiAlias);
	Core::IEventProvider& GetSettingsChangedEvent() const { return m_SettingsEvent; }

	// (zoom − 1) × extent of the X axis over the width and of the Y axis over the height.
	float GetXExtraPixels() const;
	float GetYExtraPixels() const;
	// Fired on zoom changes and resizes.
	Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_ExtraPixelsEvent; }
	void OnExtraPixelsChanged();
	// The surface or one of its axes changed: everything is drawn again.
	void OnSurfaceChanged();

	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return false; }

private:
	Controls::ISurfaceViewer* m_Viewer;
	Graphics::CColor m_LowColor;
	Graphics::CColor m_HighColor;
	mutable Core::CEventProvider m_SettingsEvent;
	mutable Core::CEventProvider m_ExtraPixelsEvent;
	float m_SampleRate;
	bool m_AntiAlias;
	// Row 0 is the top row; rows are as long as the buffer is wide.
	mutable Graphics::CDIBBitmap m_Buffer;
	Core::TCommand<CGUISurfaceColorMapDrawer> m_ExtraPixelsCommand;
	Core::TCommand<CGUISurfaceColorMapDrawer> m_SurfaceCommand;
	Graphics::CHSVColorGradient m_Gradient;
	// The X value of each column and the Y value of each row of the last draw; grown like the
	// buffer, so that a draw of the same size allocates nothing.
	mutable std::vector<float> m_ColumnValues;
	mutable std::vector<float> m_RowValues;
};

class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
	// The surface is shown until the viewer is connected to another one; it must outlive that.
	explicit CGUISurfaceColorMap(const IConstCaptureSurface& surface);
	~CGUISurfaceColorMap() override;

	CGUISurfaceColorMapDrawer* GetGraphics() override { return &m_Painter; }
	const CGUISurfaceColorMapDrawer* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a model surface; also the axes the skin configures.
	Controls::CSurfaceViewer& GetViewer() { return m_Viewer; }

private:
	// The viewer first: the painter borrows it.
	Controls::CSurfaceViewer m_Viewer;
	CGUISurfaceColorMapDrawer m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
