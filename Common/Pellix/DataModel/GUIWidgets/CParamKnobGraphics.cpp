#include "Pellix/DataModel/GUIWidgets/CParamKnobGraphics.h"

#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
const int kLooks = 5;
}

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer,
                                       const Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_Viewer(&viewer), m_State(&state), m_ValueCommand(this, &CParamKnobGraphics::OnValueChanged),
      m_InvalidateRelay(&GetInvalidateNotify(), &Core::TIArgNotify<const Core::C2DRectangle&>::Notify),
      m_FrameCount(1)
{
	m_Strip.catalog.SetCount(kLooks);
	m_Strip.frameCount = m_FrameCount;
	m_Viewer->GetPositionChangedEvent().AddListener(&m_ValueCommand);
	m_State->GetValueChangedEvent().AddListener(&m_ValueCommand);
	m_Strip.GetInvalidateEvent().AddListener(&m_InvalidateRelay);
	OnValueChanged();
}

CParamKnobGraphics::~CParamKnobGraphics()
{
	m_Viewer->GetPositionChangedEvent().RemoveListener(&m_ValueCommand);
	m_State->GetValueChangedEvent().RemoveListener(&m_ValueCommand);
	m_Strip.GetInvalidateEvent().RemoveListener(&m_InvalidateRelay);
}

void CParamKnobGraphics::OnValueChanged()
{
	// Each setter invalidates only on a real change: the frame first, then the strip.
	m_Strip.SetFrameIndex(PositionToIndex(m_Viewer->GetPosition(), m_FrameCount));
	m_Strip.SetImageIndex(m_State->GetValue());
}

void CParamKnobGraphics::SetImagesCount(int32_t count)
{
	count = ClampImagesCount(count);
	m_Strip.catalog.SetCount(kLooks);
	m_FrameCount = count;
	m_Strip.frameCount = count;
	m_Viewer->SetStepsCount(count);
	// A position the viewer keeps selects another frame of the new count.
	OnValueChanged();
}

void CParamKnobGraphics::SetImageOrientation(int orientation)
{
	m_Strip.vertical = orientation != 0;
}

void CParamKnobGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                  const Graphics::ISharedBitmap* mask)
{
	m_Strip.catalog.SetNormalImage(index, image, mask);
}

void CParamKnobGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                       const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
	m_Strip.catalog.SetAlphaImage(index, image, mask, alpha);
}

void CParamKnobGraphics::FitSizeToImages()
{
	m_Strip.FitSizeToFrames();
	SetSize(m_Strip.GetSize());
}

void CParamKnobGraphics::SetSize(const Core::C2DPoint& size)
{
	const Core::C2DPoint held(size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y);
	if (m_Strip.GetSize() != held)
		m_Strip.SetSize(held);
	if (GetSize() != held)
		C2DGraphicsBase::SetSize(held);
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const
{
	m_Strip.Draw(surface, region);
}

bool CParamKnobGraphics::HitTest(const Core::C2DPoint& point) const
{
	return m_Strip.HitTest(point);
}

bool CParamKnobGraphics::IsTransparent() const
{
	return m_Strip.IsTransparent();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
