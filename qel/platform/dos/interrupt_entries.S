// Entries of the program's interrupt handlers. An interrupt can come while DOS or the BIOS runs on
// a stack and data segment of their own, but the compiled bodies assume DS = ES = SS = our segment,
// the direction flag clear and the upper half of ESP zero. So each entry saves every register, loads
// our segment, moves to a stack of its own (one per handler: the timer chain may enable interrupts
// and let another handler in), calls the body, switches back and returns with iret.
        .code16

        .macro  interrupt_entry name, body, stack_top
        .section .text.\name,"ax"
        .globl  \name
\name:
        pushal
        push    %ds
        push    %es
        push    %fs
        push    %gs
        mov     %ss, %bx
        movl    %esp, %ecx
        mov     %cs, %ax                // the program's data shares the code segment
        mov     %ax, %ds
        mov     %ax, %es
        mov     %ax, %ss
        movl    $\stack_top, %esp
        pushl   %ebx
        pushl   %ecx
        cld
        calll   \body
        popl    %ecx
        popl    %ebx
        mov     %bx, %ss
        movl    %ecx, %esp
        pop     %gs
        pop     %fs
        pop     %es
        pop     %ds
        popal
        iret
        .endm

        interrupt_entry uart_isr_stub, uart_isr, __uart_stack_top
        interrupt_entry timer_tick_isr_stub, timer_tick_isr, __timer_stack_top
        interrupt_entry keyboard_isr_stub, keyboard_isr, __keyboard_stack_top
        interrupt_entry break_stub, run_break_handler, __break_stack_top
