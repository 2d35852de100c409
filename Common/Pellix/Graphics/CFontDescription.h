// The stored font description: every setter that changes a value fires the changed event once, so
// fonts built on it know when to make their native font again.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Graphics/IFontDescription.h"

namespace Pellix
{
namespace Graphics
{

class CFontDescription : public virtual IFontDescription
{
public:
	// Face "", width 0, height 0, quality 1, weight 400, no italic, underline or strike-out,
	// escapement 0.
	CFontDescription();
	// Field by field; an escapement that is not a number becomes 0.
	explicit CFontDescription(const IFontDescription& other);
	CFontDescription(const CFontDescription& other);
	CFontDescription& operator=(const CFontDescription&) = delete;
	~CFontDescription() override = default;

	void SetFaceName(const char* name) override;
	const char* GetFaceName() const override;
	void SetWidth(int width) override;
	int GetWidth() const override;
	void SetHeight(int height) override;
	int GetHeight() const override;
	void SetQuality(int quality) override;
	int GetQuality() const override;
	void SetWeight(int weight) override;
	int GetWeight() const override;
	void SetItalic(bool italic) override;
	bool IsItalic() const override;
	void SetUnderline(bool underline) override;
	bool IsUnderline() const override;
	void SetStrikeOut(bool strikeOut) override;
	bool IsStrikeOut() const override;
	// Only a value less or greater than the stored one changes it.
	void SetEscapement(float escapement) override;
	float GetEscapement() const override;

	// Nothing when every field already equals the other's; otherwise all fields are copied and the
	// changed event fires once. An escapement that is not a number is not copied.
	virtual void SetDescription(const IFontDescription& other);
	virtual void SetDescription(const CFontDescription& other);

	// True when all nine fields are equal (escapements as floats).
	bool Equals(const IFontDescription& other) const;
	// Fired after every change.
	Core::IEventProvider& GetChangedEvent() { return m_ChangedEvent; }

private:
	void Changed() { m_ChangedEvent.Notify(); }

	Core::CCharString m_FaceName;
	int m_Width = 0;
	int m_Height = 0;
	int m_Quality = 1;
	int m_Weight = 400;
	bool m_Italic = false;
	bool m_Underline = false;
	bool m_StrikeOut = false;
	float m_Escapement = 0.0f;
	Core::CEventProvider m_ChangedEvent;
};

} // namespace Graphics
} // namespace Pellix
