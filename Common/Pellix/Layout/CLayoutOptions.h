// The options of one child of a group; defaults centre the child and give it no explicit position,
// relative size or flex.
#pragma once

#include "Pellix/Core/Align/EAlign.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Layout/ILayoutOptions.h"

namespace Pellix
{
namespace Layout
{

class CLayoutOptions : public virtual ILayoutOptions
{
public:
	CLayoutOptions() = default;
	// Copies every field, position-set flags included; the copy has its own, empty changed event.
	CLayoutOptions(const CLayoutOptions& other);
	CLayoutOptions& operator=(const CLayoutOptions&) = delete;

	void SetVAlign(int align) override;
	void SetHAlign(int align) override;
	// Also notifies when the value is unchanged but was not set yet.
	void SetHPosition(int position) override;
	void SetVPosition(int position) override;
	// A NaN changes nothing.
	void SetWidth(float width) override;
	void SetHeight(float height) override;
	void SetFlex(float flex) override;

	int GetVAlign() const override { return m_VAlign; }
	int GetHAlign() const override { return m_HAlign; }
	int GetHPosition() const override { return m_HPosition; }
	int GetVPosition() const override { return m_VPosition; }
	float GetWidth() const override { return m_Width; }
	float GetHeight() const override { return m_Height; }
	float GetFlex() const override { return m_Flex; }
	Core::IEventProvider& GetChangedEvent() override { return m_ChangedEvent; }

	bool IsHPositionSet() const { return m_HPositionSet; }
	bool IsVPositionSet() const { return m_VPositionSet; }
	bool HasRelativeWidth() const { return !(m_Width < 0.0f); }
	bool HasRelativeHeight() const { return !(m_Height < 0.0f); }

private:
	void SetFloat(float& field, float value);

	int m_HAlign = Core::Align::kHAlignCenter;
	int m_VAlign = Core::Align::kVAlignCenter;
	int m_HPosition = 0;
	int m_VPosition = 0;
	bool m_HPositionSet = false;
	bool m_VPositionSet = false;
	float m_Width = -1.0f;
	float m_Height = -1.0f;
	float m_Flex = 0.0f;
	Core::CEventProvider m_ChangedEvent;
};

} // namespace Layout
} // namespace Pellix
