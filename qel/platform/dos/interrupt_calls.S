// Software interrupts into DOS and the BIOS with a register block (see interrupt_calls.h).
// Every 32-bit register is saved around the call: compiled code keeps values in the upper halves,
// and not every BIOS leaves them alone.
        .code16

// Field offsets of struct Registers.
        .set    REG_AX, 0
        .set    REG_BX, 2
        .set    REG_CX, 4
        .set    REG_DX, 6
        .set    REG_SI, 8
        .set    REG_DI, 10
        .set    REG_FLAGS, 12

        .macro  interrupt_call name, number
        .section .text.\name,"ax"
        .globl  \name
\name:
        pushal
        movl    36(%esp), %esi          // the Registers block, behind the saved registers and return
        pushl   %esi
        movw    REG_AX(%esi), %ax
        movw    REG_BX(%esi), %bx
        movw    REG_CX(%esi), %cx
        movw    REG_DX(%esi), %dx
        movw    REG_DI(%esi), %di
        movw    REG_SI(%esi), %si
        int     $\number
        cld
        pushfw
        pushw   %si
        movl    4(%esp), %esi
        movw    %ax, REG_AX(%esi)
        movw    %bx, REG_BX(%esi)
        movw    %cx, REG_CX(%esi)
        movw    %dx, REG_DX(%esi)
        movw    %di, REG_DI(%esi)
        popw    REG_SI(%esi)
        popw    REG_FLAGS(%esi)
        addl    $4, %esp
        popal
        retl
        .endm

        interrupt_call  interrupt_10h, 0x10
        interrupt_call  interrupt_16h, 0x16
        interrupt_call  interrupt_21h, 0x21
