// The scene tree of the 3-D viewer: which changes reach the change event, drawing order and
// offsets, and ownership of the children.

#include "DataModel/Objects/ScopedListener.h"
#include "Support/OSMesaFixture.h"

#include "Pellix/GUI/OpenGL/C3DCompositeObject.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace
{

using Pellix::GUI::OpenGL::C3DCompositeObject;
using Pellix::GUI::OpenGL::I3DObject;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// A point at the origin of its translation, in its own grey; records its destruction.
class CPointObject : public C3DCompositeObject
{
public:
	// The log is optional; when given, the destructor appends "~" and ten times the grey cut to an
	// int, so 0.2f gives "~2 ".
	CPointObject(float grey, std::string* log = nullptr) : m_Grey(grey), m_Log(log) {}
	~CPointObject() override
	{
		if (m_Log != nullptr)
			*m_Log += "~" + std::to_string(static_cast<int>(m_Grey * 10)) + " ";
	}
	// The point sits at the local origin, so any position seen in feedback comes only from the
	// offsets Draw applies; its alpha is the object's own opacity.
	void DrawContent() override
	{
		glBegin(GL_POINTS);
		glColor4f(m_Grey, m_Grey, m_Grey, GetOpacity());
		glVertex3f(0.0f, 0.0f, 0.0f);
		glEnd();
	}

private:
	float m_Grey;
	std::string* m_Log;
};

TEST(C3DObjectBase, ChangesFireAsLongAsTheObjectShowsThem)
{
	C3DCompositeObject object;
	CEventRecorder recorder;
	CScopedListener listener(object.GetChangedEvent(), recorder, "C");
	const float one = 1.0f, two = 2.0f, three = 3.0f;

	// Per the assertion message, one SetOffset call fires twice, a repeated opacity fires nothing
	// and a NaN opacity is ignored and keeps 0.5.
	object.SetOffset(one, two, three);
	object.SetOpacity(0.5f);
	object.SetOpacity(0.5f);
	object.SetOpacity(std::nanf(""));
	EXPECT_EQ(0.5f, object.GetOpacity());
	EXPECT_EQ("C, C, C", recorder.TakeLog()) << "offset twice, one real opacity change";

	object.SetVisible(false);
	object.SetVisible(false);
	EXPECT_EQ("C", recorder.TakeLog()) << "hiding fires once, so that the parent redraws without it";

	// While hidden, the opacity is still stored (0.25 below) but only one of the offset's two
	// notifications fires.
	object.SetOffset(one, one, one);
	object.SetOpacity(0.25f);
	EXPECT_EQ(0.25f, object.GetOpacity());
	EXPECT_EQ("C", recorder.TakeLog()) << "hidden: the offset's second notification only";

	// The composite takes ownership of the new child.
	object.AddChild(new C3DCompositeObject);
	EXPECT_EQ("C", recorder.TakeLog()) << "adding a child fires even when hidden";
}

TEST(C3DObjectBase, AChildsChangeClimbsThroughVisibleParentsOnly)
{
	C3DCompositeObject root;
	C3DCompositeObject* middle = new C3DCompositeObject;
	C3DCompositeObject* leaf = new C3DCompositeObject;
	root.AddChild(middle);
	middle->AddChild(leaf);
	CEventRecorder recorder;
	CScopedListener listener(root.GetChangedEvent(), recorder, "R");

	// The listener is on the root only, so the leaf's change reaches it by climbing through the
	// middle object.
	leaf->SetOpacity(0.5f);
	EXPECT_EQ("R", recorder.TakeLog());

	middle->SetVisible(false);
	EXPECT_EQ("R", recorder.TakeLog());
	leaf->SetOpacity(0.25f);
	leaf->SetVisible(false);
	EXPECT_EQ("", recorder.TakeLog()) << "a hidden parent stops its children's changes";
}

TEST(C3DObjectBase, ChildrenGoWithTheirParentInDrawingOrder)
{
	std::string log;
	{
		C3DCompositeObject root;
		root.AddChild(new CPointObject(0.1f, &log));
		root.AddChild(new CPointObject(0.2f, &log));
		// Null and the object itself are refused; the log shows only the two real children
		// destroyed, in the order they were added.
		root.AddChild(nullptr);
		root.AddChild(&root);
	}
	EXPECT_EQ("~1 ~2 ", log);
}

TEST(C3DObjectBase, ARemovedChildGoesAtOnceAndOnlyAChildCanBeRemoved)
{
	std::string log;
	C3DCompositeObject root;
	CPointObject* first = new CPointObject(0.1f, &log);
	CPointObject* second = new CPointObject(0.2f, &log);
	root.AddChild(first);
	root.AddChild(second);
	C3DCompositeObject stranger;
	CEventRecorder recorder;
	CScopedListener listener(root.GetChangedEvent(), recorder, "R");

	// A stranger, null or the parent itself is not a child: each call returns false and fires no
	// change.
	EXPECT_FALSE(root.RemoveChild(&stranger));
	EXPECT_FALSE(root.RemoveChild(nullptr));
	EXPECT_FALSE(root.RemoveChild(&root));
	EXPECT_EQ("", recorder.TakeLog());
	// Removing deletes the child at once, as the "~1 " in the log shows.
	EXPECT_TRUE(root.RemoveChild(first));
	EXPECT_EQ("~1 ", log);
	EXPECT_EQ("R", recorder.TakeLog()) << "the scene redraws without it";
	second->SetOpacity(0.5f);
	EXPECT_EQ("R", recorder.TakeLog()) << "the child that stays still reaches the parent";
}

class C3DObjectDrawing : public PellixTest::COSMesaTest
{
};

TEST_F(C3DObjectDrawing, ChildrenDrawAfterTheParentInsideItsOffsetAndOnlyWhenVisible)
{
	CPointObject root(0.1f);
	CPointObject* first = new CPointObject(0.2f);
	CPointObject* hidden = new CPointObject(0.3f);
	CPointObject* last = new CPointObject(0.4f);
	root.AddChild(first);
	root.AddChild(hidden);
	root.AddChild(last);
	const float half = 0.5f, quarter = 0.25f, zero = 0.0f;
	root.SetOffset(half, zero, zero);
	last->SetOffset(zero, quarter, half);
	hidden->SetVisible(false);
	// The root's opacity is not passed to its children: per the table below the root draws with
	// alpha 0.5, the children with 1.0.
	root.SetOpacity(0.5f);

	const auto& points = Capture([&] { root.Draw(); });
	ASSERT_EQ(3u, points.size());
	// The root's offset (0.5, 0, 0) moves every child; the last adds its own (0, 0.25, 0.5),
	// giving (0.5, 0.25, 0.5). The hidden child draws nothing, hence three points.
	const struct
	{
		float grey, x, y, z, alpha;
	} expected[] = {
	    {0.1f, 0.5f, 0.0f, 0.0f, 0.5f}, {0.2f, 0.5f, 0.0f, 0.0f, 1.0f}, {0.4f, 0.5f, 0.25f, 0.5f, 1.0f}};
	for (size_t i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		const PellixTest::SFeedbackVertex& v = points[i].vertices.at(0);
		EXPECT_NEAR(expected[i].grey, v.r, 1e-3);
		EXPECT_NEAR(expected[i].x, v.x, 1e-4);
		EXPECT_NEAR(expected[i].y, v.y, 1e-4);
		EXPECT_NEAR(expected[i].z, v.z, 1e-4);
		EXPECT_NEAR(expected[i].alpha, v.a, 1e-3);
	}

	// The translation does not leak out of Draw.
	float modelView[16];
	glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
	// Element 12 of the column-major model-view matrix is the x translation; 0 means Draw restored
	// the matrix after applying the root's 0.5.
	EXPECT_EQ(0.0f, modelView[12]);
}

} // namespace
