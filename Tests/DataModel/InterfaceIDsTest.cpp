/*
 * Checks that each interface's GetInterfaceID returns exactly the text listed beside it, for
 * seventeen interfaces from the math, core and data model layers. Each case pairs the pointer the
 * interface hands out with an expected literal, and one loop compares them. Nothing is shared
 * between cases, and a mismatch in one does not stop the rest, since EXPECT_STREQ records the
 * failure and goes on.
 */
#include "Pellix/Core/IRefreshTime.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/ICollection.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"
#include "Pellix/DataModel/TICaptureObject.h"
#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/IFunction.h"

#include <gtest/gtest.h>

namespace
{

using namespace Pellix;
using namespace Pellix::DataModel;

// The ids are a stored format and what skin models ask their objects for: byte for byte.
TEST(InterfaceIDs, EveryInterfaceCarriesItsExactId)
{
	struct SCase
	{
		// Whatever GetInterfaceID returns, read as a C string.
		const char* actual;
		const char* expected;
	};
	const SCase cases[] = {
	    {Math::IFunction::GetInterfaceID(), "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"},
	    {Math::IBinaryFunction::GetInterfaceID(), "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"},
	    {Math::IConstant::GetInterfaceID(), "{EAD44198-7EE3-4880-BC12-476597EF40AA}"},
	    {Core::IRefreshTime::GetInterfaceID(), "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"},
	    {Objects::IConstAction::GetInterfaceID(), "{4C631B07-8FDD-4987-9124-736B79C0F3E0}"},
	    {Objects::IConstParamInfo::GetInterfaceID(), "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}"},
	    {ICaptureParam::GetInterfaceID(), "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"},
	    {ICaptureCurve::GetInterfaceID(), "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"},
	    {ICaptureSurface::GetInterfaceID(), "{98B642F9-935C-4f63-94FD-66A23E6E11B2}"},
	    {ICaptureString::GetInterfaceID(), "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"},
	    {IConstCaptureParam::GetInterfaceID(), "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},
	    {IConstCaptureCurve::GetInterfaceID(), "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"},
	    {IConstCaptureSurface::GetInterfaceID(), "{72BCFC64-1048-4321-BA13-3A56808BD2F3}"},
	    {IConstCaptureString::GetInterfaceID(), "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"},
	    {Core::IValueChangedEventProvider::GetInterfaceID(), "{DC3A7CEB-F679-4717-9E05-43AA308C0208}"},
	    {IConstCollection::GetInterfaceID(), "{678763D0-382C-4946-A1B9-5F13ACD72127}"},
	    {ICollection::GetInterfaceID(), "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}"},
	};
	// EXPECT_STREQ compares contents, not addresses, and is case-sensitive, so every letter of an
	// id must match as listed; gtest reports a null actual as a failure instead of reading through
	// it.
	for (const SCase& item : cases)
		EXPECT_STREQ(item.actual, item.expected);
}

} // namespace
