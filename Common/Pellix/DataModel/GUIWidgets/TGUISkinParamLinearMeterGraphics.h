// The painter of the linear meter and the slider: a course filled up to a parameter viewer's position
// with a thumb image on that position, laid out against each other so that the thumb's centre runs
// from the first to the last pixel between the course's margins. The viewer moves both; the widget's
// state picks the image of every set, which the two instances map differently.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/CMultiBitmapLinearDrawer.h"
#include "Pellix/GUI/IWidgetBase.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CMultiImageDrawer.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// TState is what a widget state selects (the image index), N the number of images of each set.
template <class TState, int N, class TWidgetState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
	// Neither is owned; both must outlive the painter. Nothing is read yet: the widget calls
	// OnStateChanged, then OnPositionChanged, once it is built.
	TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer,
	                                 const Core::TIConstValue<TWidgetState>& widgetState);
	~TGUISkinParamLinearMeterGraphics() override;

	// The course takes the viewer's position and reverse flag; the whole painter is repainted.
	void OnPositionChanged();
	// The course and the thumb take the image of the widget's state; the whole painter is repainted.
	void OnStateChanged();

	// Its own invalidations are not relayed: set it up before the painter is sized and drawn.
	CMultiBitmapLinearDrawer& GetCourse() { return m_Course; }
	const CMultiBitmapLinearDrawer& GetCourse() const { return m_Course; }
	Graphics::CMultiImageDrawer& GetThumb() { return m_Thumb; }
	const Graphics::CMultiImageDrawer& GetThumb() const { return m_Thumb; }

	// The point of the course image that lines up with the thumb's centre across the course (y of a
	// horizontal course, x of a vertical one); -1 stands for the middle. Takes effect at the next
	// layout and repaint.
	void SetCourseCenter(const Core::C2DPoint& center) { m_CourseCenter = center; }
	Core::C2DPoint GetCourseCenter() const { return m_CourseCenter; }
	// The point of the thumb image placed on the course position; -1 stands for the middle.
	void SetThumbCenter(const Core::C2DPoint& center) { m_ThumbCenter = center; }
	Core::C2DPoint GetThumbCenter() const { return m_ThumbCenter; }

	// The course at its own size with the thumb at both ends around it.
	Core::C2DPoint GetPreferredSize() const;
	// Top-left corners inside the painter.
	Core::C2DPoint GetCoursePosition() const;
	Core::C2DPoint GetThumbPosition() const;

	// Negative sides become 0. The course takes the length the thumb leaves along it and fires its
	// own size event; nothing is invalidated.
	void SetSize(const Core::C2DPoint& size) override;
	// The course, then the thumb over it.
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	// Where the course is transparent, or the painter reaches beyond it.
	bool IsTransparent() const override;

protected:
	virtual TState GetStateImageIndex(TWidgetState state) const = 0;

private:
	struct SLayout;
	// The sizes, margins and resolved centres every layout formula uses, in 64 bits.
	SLayout GetLayout() const;
	static int64_t GetCourseX(const SLayout& layout);
	static int64_t GetCourseY(const SLayout& layout);

	Core::C2DPoint m_CourseCenter{-1, -1};
	Core::C2DPoint m_ThumbCenter{-1, -1};
	CMultiBitmapLinearDrawer m_Course;
	Graphics::CMultiImageDrawer m_Thumb;
	Controls::IParamViewer* m_Viewer;
	const Core::TIConstValue<TWidgetState>* m_WidgetState;
	Core::TCommand<TGUISkinParamLinearMeterGraphics> m_PositionCommand;
	Core::TCommand<TGUISkinParamLinearMeterGraphics> m_StateCommand;
};

// The linear meter's: the disabled widget shows entry 0 of every set, any other state entry 1.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2, GUI::IWidgetBase::EWidgetState>
{
public:
	using TGUISkinParamLinearMeterGraphics::TGUISkinParamLinearMeterGraphics;

protected:
	InactiveWidget::EStateValue GetStateImageIndex(GUI::IWidgetBase::EWidgetState state) const override;
};

// The slider's: one entry per widget state (disabled, normal, focused, mouse over).
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4,
                                              GUI::IWidgetBase::EWidgetState>
{
public:
	using TGUISkinParamLinearMeterGraphics::TGUISkinParamLinearMeterGraphics;

protected:
	GUI::IWidgetBase::EWidgetState GetStateImageIndex(GUI::IWidgetBase::EWidgetState state) const override;
};

extern template class TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2,
                                                       GUI::IWidgetBase::EWidgetState>;
extern template class TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4,
                                                       GUI::IWidgetBase::EWidgetState>;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
