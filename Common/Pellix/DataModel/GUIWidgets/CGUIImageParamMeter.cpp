#include "Pellix/DataModel/GUIWidgets/CGUIImageParamMeter.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
const int32_t kDefaultImagesCount = 2;
}

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(
    Controls::IParamViewer& viewer, const Core::TIConstValue<InactiveWidget::EStateValue>& state)
    : m_Viewer(&viewer), m_State(&state), m_ImagesCount(kDefaultImagesCount),
      m_UpdateCommand(this, &CGUIImageParamMeterGraphics::Update),
      m_InvalidateRelay(&GetInvalidateNotify(), &Core::TIArgNotify<const Core::C2DRectangle&>::Notify)
{
	// The strip agrees with the default count before any SetImagesCount; the viewer keeps its own
	// steps until then.
	m_Strip.catalog.SetCount(2 * m_ImagesCount);
	m_Strip.frameCount = m_ImagesCount;
	m_Viewer->GetPositionChangedEvent().AddListener(&m_UpdateCommand);
	m_State->GetValueChangedEvent().AddListener(&m_UpdateCommand);
	m_Strip.GetInvalidateEvent().AddListener(&m_InvalidateRelay);
	Update();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics()
{
	m_Viewer->GetPositionChangedEvent().RemoveListener(&m_UpdateCommand);
	m_State->GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
	m_Strip.GetInvalidateEvent().RemoveListener(&m_InvalidateRelay);
}

void CGUIImageParamMeterGraphics::Update()
{
	// Each setter invalidates only on a real change: the frame first, then the strip.
	m_Strip.SetFrameIndex(PositionToIndex(m_Viewer->GetPosition(), m_ImagesCount));
	m_Strip.SetImageIndex(m_State->GetValue());
}

void CGUIImageParamMeterGraphics::SetImagesCount(int32_t count)
{
	// The catalog holds two strips per frame count and the strip divides its images by it.
	count = ClampImagesCount(count);
	m_Strip.catalog.SetCount(2 * count);
	m_ImagesCount = count;
	m_Strip.frameCount = count;
	// The viewer snaps to the frames; a position it keeps still selects another frame of the new
	// count, so the frame is chosen again.
	m_Viewer->SetStepsCount(count);
	Update();
}

void CGUIImageParamMeterGraphics::SetImageOrientation(int orientation)
{
	m_Strip.vertical = orientation != 0;
}

void CGUIImageParamMeterGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask)
{
	m_Strip.catalog.SetNormalImage(index, image, mask);
}

void CGUIImageParamMeterGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
	m_Strip.catalog.SetAlphaImage(index, image, mask, alpha);
}

void CGUIImageParamMeterGraphics::FitSizeToImages()
{
	m_Strip.FitSizeToFrames();
	SetSize(m_Strip.GetSize());
}

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DPoint& size)
{
	C2DGraphicsBase::SetSize(size);
	m_Strip.SetSize(size);
}

void CGUIImageParamMeterGraphics::Draw(Graphics::IDrawSurface& surface,
                                       const Graphics::ISimple2DRegion* region) const
{
	m_Strip.Draw(surface, region);
}

bool CGUIImageParamMeterGraphics::HitTest(const Core::C2DPoint& point) const
{
	return m_Strip.HitTest(point);
}

bool CGUIImageParamMeterGraphics::IsTransparent() const
{
	return m_Strip.IsTransparent();
}

CGUIImageParamMeter::CGUIImageParamMeter(const IConstCaptureParam& param)
    : m_Viewer(param), m_State(*this), m_Painter(m_Viewer, m_State)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
