#pragma once

class Shader;

/// The off-screen target every frame is drawn into, and the screen pass that outlines it.
///
/// The off-screen image has the window framebuffer's size, pixel for pixel, or a share of it (the
/// render scale): `resize` follows the window. The outline pass reads the picture at its own
/// texel size, so a line is one texel of it wide; a smaller picture is outlined at its own size
/// and then stretched over the window with linear filtering.
class PostProcess {
public:
    unsigned int framebuffer = 0;
    unsigned int colorTexture = 0;  ///< RGB, linear filtering
    unsigned int depthStencil = 0;  ///< DEPTH24_STENCIL8 renderbuffer
    unsigned int quadVAO = 0;
    unsigned int quadVBO = 0;
    /// The outlined picture before it is stretched over the window; made the first time the
    /// off-screen image is smaller than the window, and of the image's size.
    unsigned int outlinedFramebuffer = 0;
    unsigned int outlinedTexture = 0;  ///< RGB, linear filtering

    /// Creates the off-screen framebuffer of `width` x `height` pixels and the screen quad.
    /// An incomplete framebuffer is reported and otherwise ignored.
    void setup(unsigned int width, unsigned int height);

    /// Gives the off-screen image and its depth-stencil buffer `width` x `height` pixels; the
    /// same size again costs nothing.
    void resize(unsigned int width, unsigned int height);
    unsigned int width() const { return width_; }
    unsigned int height() const { return height_; }

    /// Binds the off-screen target, sets its viewport, turns depth testing on and clears
    /// colour and depth to the sky colour.
    void beginFirstPass() const;

    /// Draws the off-screen image through `edgeShader` over the whole window framebuffer
    /// (`windowWidth` x `windowHeight` pixels). An image of the window's size is outlined straight
    /// into the window; any other is outlined at its own size (its lines' ink thinned by its share
    /// of the window, so they weigh as much as at full size), then drawn over the window through
    /// `scaleShader`, which samples it with linear filtering. Leaves the window's framebuffer bound
    /// with its viewport, and depth testing off.
    void finalPass(const Shader& edgeShader, const Shader& scaleShader, int windowWidth,
                   int windowHeight);

    /// Deletes everything `setup` and `finalPass` made: the framebuffers, their colour textures
    /// and the depth-stencil buffer, and the screen quad's vertex array and buffer. Safe to call
    /// twice.
    void release();

private:
    /// Gives the outlined picture the off-screen image's size, making it the first time.
    void prepareOutlined();
    void drawQuad() const;

    unsigned int width_ = 0;
    unsigned int height_ = 0;
    unsigned int outlinedWidth_ = 0;
    unsigned int outlinedHeight_ = 0;
};
